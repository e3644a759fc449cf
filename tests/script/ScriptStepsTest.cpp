/*
 * Feeds script text to ParseScript and checks either the step records or the error that come back.
 * The good lines are table rows, each parsed as a whole script and compared with a record built by
 * the Step and With helpers, so a new form of a step needs only a new row. The bad lines are set
 * between valid ones, to show that the error carries the right line number and that steps already
 * read are thrown away. A separate test covers comments, blank lines and line counting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptSteps.h"

namespace quillo {
namespace {

using Kind = ScriptStep::Kind;

// The line is 1 because each good row is parsed as a one-line script. Fields not set here keep the
// record's defaults, so a row states just what its step changes.
ScriptStep Step(Kind kind) {
    ScriptStep step;
    step.kind = kind;
    step.line = 1;
    return step;
}

// A script line paired with the full record it must give. The whole record is compared, so a value
// read into the wrong field fails as well.
struct GoodLine {
    const char* line;
    ScriptStep expected;
};

// Takes the step by value, changes that copy and returns it, which lets a table row build its
// record in a single expression.
ScriptStep With(ScriptStep step, auto&& change) {
    change(step);
    return step;
}

TEST(ScriptStepsTest, EveryStepReadsIntoItsRecord) {
    const std::vector<GoodLine> cases = {
        {"wait 1.5", With(Step(Kind::Wait), [](auto& s) { s.seconds = 1.5; })},
        {"wait 0", With(Step(Kind::Wait), [](auto& s) { s.seconds = 0.0; })},
        {"wait-for GameView/_go", With(Step(Kind::WaitFor),
                                       [](auto& s) {
                                           s.word = "GameView/_go";
                                           // The line gives no timeout, so this is the default of
                                           // 10 seconds; the next row shows a written 2.5 taking
                                           // its place.
                                           s.seconds = 10.0;
                                       })},
        {"wait-for _go 2.5", With(Step(Kind::WaitFor),
                                  [](auto& s) {
                                      s.word = "_go";
                                      s.seconds = 2.5;
                                  })},
        {"click _restart", With(Step(Kind::Click), [](auto& s) { s.word = "_restart"; })},
        {"click \"Main Canvas/MainRootUI\"",
         With(Step(Kind::Click), [](auto& s) { s.word = "Main Canvas/MainRootUI"; })},
        {"click-at 270 480.5", With(Step(Kind::ClickAt),
                                    [](auto& s) {
                                        // The point field serves several steps: a position for
                                        // click-at, an offset for drag, and a width and height for
                                        // expect-size.
                                        s.point = {270.0f, 480.5f};
                                    })},
        {"drag-cells 2,0 2,1 -1,3", With(Step(Kind::DragCells),
                                         [](auto& s) {
                                             // Cells keep the order in which they are written, and
                                             // a coordinate may be negative.
                                             s.cells = {{2, 0}, {2, 1}, {-1, 3}};
                                         })},
        {"drag chaptersScroll -600 0.5", With(Step(Kind::Drag),
                                              [](auto& s) {
                                                  s.word = "chaptersScroll";
                                                  // Here the pair is how far to drag, so a negative
                                                  // value is a direction and not an error.
                                                  s.point = {-600.0f, 0.5f};
                                              })},
        {"tap-cell 4,5", With(Step(Kind::TapCell),
                              [](auto& s) {
                                  s.cells = {{4, 5}};
                              })},
        {"key space", With(Step(Kind::Key), [](auto& s) { s.word = "space"; })},
        {"key R", With(Step(Kind::Key), [](auto& s) { s.word = "r"; })},
        {"key F12", With(Step(Kind::Key), [](auto& s) { s.word = "f12"; })},
        {"key escape", With(Step(Kind::Key), [](auto& s) { s.word = "escape"; })},
        {"window minimise", With(Step(Kind::Window), [](auto& s) { s.word = "minimise"; })},
        {"window Restore", With(Step(Kind::Window), [](auto& s) { s.word = "restore"; })},
        {"solve", Step(Kind::Solve)},
        {"expect PauseDialog visible", With(Step(Kind::Expect), [](auto& s) { s.word = "PauseDialog"; })},
        {"expect _restart hidden", With(Step(Kind::Expect),
                                        [](auto& s) {
                                            s.word = "_restart";
                                            // The hidden row has to set this flag, while the
                                            // visible row above leaves it alone and so relies on
                                            // the record's default.
                                            s.visible = false;
                                        })},
        {"expect-text _level 1-1", With(Step(Kind::ExpectText),
                                        [](auto& s) {
                                            s.word = "_level";
                                            s.text = "1-1";
                                        })},
        // The rest of the line as written, inner spaces kept; a comment after it is not part of it.
        {"expect-text Tip/Text Not  enough gold   # the tip", With(Step(Kind::ExpectText),
                                                                   [](auto& s) {
                                                                       s.word = "Tip/Text";
                                                                       // Unquoted text runs to the end of the line. The two
                                                                       // spaces between the words stay, but the three
                                                                       // before the # go together with the comment.
                                                                       s.text = "Not  enough gold";
                                                                   })},
        {"expect-text Tip/Text \"say \\\"#1\\\" \\\\ \"", With(Step(Kind::ExpectText),
                                                               [](auto& s) {
                                                                   s.word = "Tip/Text";
                                                                   s.text = "say \"#1\" \\ ";
                                                               })},
        {"expect-text _count \"\"", With(Step(Kind::ExpectText),
                                         [](auto& s) {
                                             s.word = "_count";
                                             // A quoted empty text is a valid value to expect.
                                             // Leaving the text out altogether is an error, as the
                                             // table of bad lines shows.
                                             s.text = "";
                                         })},
        {"expect-scene GameScene", With(Step(Kind::ExpectScene), [](auto& s) { s.word = "GameScene"; })},
        {"shot out/level1.png", With(Step(Kind::Shot), [](auto& s) { s.word = "out/level1.png"; })},
        {"  dump-ui\tui.json  # all of it", With(Step(Kind::DumpUi), [](auto& s) { s.word = "ui.json"; })},
        {"from-launch", Step(Kind::FromLaunch)},
        {"expect-size _background 900 657.5", With(Step(Kind::ExpectSize),
                                                   [](auto& s) {
                                                       s.word = "_background";
                                                       s.point = {900.0f, 657.5f};
                                                   })},
    };
    for (const auto& c : cases) {
        const ScriptParseResult result = ParseScript(c.line);
        ASSERT_TRUE(result.ok()) << c.line << ": " << result.error;
        // An assertion, because the next line reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(result.steps.size(), 1u) << c.line;
        EXPECT_EQ(result.steps[0], c.expected) << c.line;
    }
}

TEST(ScriptStepsTest, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    const ScriptParseResult result = ParseScript("# a journey\n\n   \nwait 1\r\n  # more\nsolve\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].line, 4);
    // This line ends in \r\n. The carriage return must not become part of the number, or the
    // argument would be refused as "1s" is.
    EXPECT_EQ(result.steps[0].seconds, 1.0);
    EXPECT_EQ(result.steps[1].line, 6);
    EXPECT_EQ(result.steps[1].kind, Kind::Solve);
    // A script with nothing in it is valid; it is not treated as a missing step.
    EXPECT_TRUE(ParseScript("").ok());
}

// Each row has one fault, and the expected fragment tells which check caught it: a usage line for
// a wrong number of arguments, another message for an argument of the wrong form.
TEST(ScriptStepsTest, ABadLineIsNamedAndNoStepIsKept) {
    struct BadLine {
        const char* line;
        const char* error;  // part of the message
    };
    // The limits are tried from just outside: 86401 is one second over the longest wait, and 1e300
    // is a number but too large for a coordinate. A bare from-launch is valid as a script of its
    // own; it fails here because a wait comes before it.
    const std::vector<BadLine> cases = {
        {"jump 3", "unknown step \"jump\""},
        {"window close", "window takes minimise or restore"},
        {"window", "expected: window minimise|restore"},
        {"\"wait\" 1", "unknown step"},
        {"wait", "expected: wait SECONDS"},
        {"wait 1 2", "expected: wait SECONDS"},
        {"wait soon", "number of seconds"},
        {"wait -1", "number of seconds"},
        {"wait nan", "number of seconds"},
        {"wait inf", "number of seconds"},
        {"wait 1s", "number of seconds"},
        {"wait 86401", "number of seconds from 0 to 86400"},
        {"wait-for _go 1e9", "timeout"},
        {"wait-for", "expected: wait-for PATH [TIMEOUT]"},
        {"wait-for _go later", "timeout"},
        {"click", "expected: click PATH"},
        {"click a b", "expected: click PATH"},
        {"click \"_go", "not closed"},
        {"click \"_go\"x", "runs into"},
        {"click-at 10", "expected: click-at X Y"},
        {"click-at 10 y", "two numbers"},
        {"click-at 1e300 0", "two numbers"},
        {"drag-cells 2,0", "expected: drag-cells"},
        {"drag-cells 2,0 2", "X,Y"},
        {"drag-cells 2,0 2,x", "X,Y"},
        {"drag-cells 2,0 1.5,2", "X,Y"},
        {"drag chaptersScroll -600", "expected: drag PATH DX DY"},
        {"drag chaptersScroll left 0", "two numbers of pixels"},
        {"tap-cell", "expected: tap-cell X,Y"},
        {"tap-cell 1,1 1,2", "expected: tap-cell X,Y"},
        {"key", "expected: key NAME"},
        {"key enter", "unknown key \"enter\""},
        {"key ab", "unknown key"},
        {"solve now", "expected: solve"},
        {"expect _go", "expected: expect PATH visible|hidden"},
        {"expect _go shown", "visible or hidden"},
        {"expect-text _go", "expected: expect-text PATH TEXT"},
        {"expect-text _go \"a\" b", "one quoted text"},
        {"expect-text _go a \"b\"", "quote the whole text"},
        {"expect-scene", "expected: expect-scene NAME"},
        {"shot", "expected: shot FILE"},
        {"dump-ui a b", "expected: dump-ui FILE"},
        {"from-launch", "from-launch must be the first step"},
        {"from-launch now", "expected: from-launch"},
        {"expect-size _background 900", "expected: expect-size PATH WIDTH HEIGHT"},
        {"expect-size _background 900 -1", "a width and a height in pixels"},
    };
    for (const auto& c : cases) {
        const ScriptParseResult result = ParseScript(std::string("wait 1\n# note\n") + c.line + "\nsolve\n");
        EXPECT_FALSE(result.ok()) << c.line;
        EXPECT_EQ(result.errorLine, 3) << c.line;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.line << " gave: " << result.error;
        EXPECT_TRUE(result.steps.empty()) << c.line;
    }
}

}  // namespace
}  // namespace quillo
