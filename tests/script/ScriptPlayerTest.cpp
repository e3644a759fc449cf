/*
 * Plays small text scripts against a hand-built screen and checks the outcome: the failure text,
 * the buttons that heard a click, the frames that passed, or the file written. Play parses a
 * script, runs it on the fixture's host and returns one string, so most cases are rows of script
 * and expected result. The host, the screen and its frame counter last for a whole test, so plays
 * within a test see the state left by earlier ones. The last test needs no screen and checks the
 * path matching on its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "gameplay/core/GameScope.h"
#include "platform/FileSystem.h"
#include "platform/app/AppHost.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "script/ScriptPlayer.h"
#include "script/UiQuery.h"
#include "support/TempDir.h"
#include "ui/UIMgr.h"
#include "ui/UITestFixture.h"

namespace quillo::test {
namespace {

using platform::ui::CanvasGroup;
using platform::ui::Text;

// Shows its target once the given number of frames have passed.
class ShowAfter final : public platform::Component {
public:
    ShowAfter(SceneObject* target, int frames) : _target(target), _frames(frames) {}

protected:
    void Update(float) override {
        // The count goes on falling below zero, so the equality holds on one update: a start of 30
        // shows the target on the 30th. A start of zero would step straight past it.
        if (--_frames == 0) _target->SetActive(true);
    }

private:
    SceneObject* _target;
    int _frames;
};

// A screen of 1080 x 1920 on an offscreen surface: "_go" (labelled "Go") free, "_restart" under a cover
// on the top layer, "_pause" switched off, "_faded" in a group faded to nothing, "_late" shown after 30
// frames.
class ScriptPlayerTest : public UITest {
protected:
    ScriptPlayerTest() : host(runtime(), HostOptions()) {
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(host.Open());
        SceneObject* panel = MakeFullScreen("GameView", Layer(UILayer::Main));
        MButton* go = MakeButton("_go", panel, {300.0f, 300.0f});
        Watch(*go);
        SceneObject* label = MakeFullScreen("Label", &go->sceneObject());
        Text* text = label->AddComponent<Text>();
        text->SetText("Go");
        // The label fills the button, so as a raycast target it would take the press itself, and
        // the cases that expect the press to land on _go would fail.
        text->SetRaycastTarget(false);
        Watch(*MakeButton("_restart", panel, {300.0f, 600.0f}));
        // Centred on _restart and larger than it: the cover spans x 100 to 500 and y 500 to 700,
        // the button x 150 to 450 and y 540 to 660. No press on the button can get past it.
        MakeRectAt("Cover", Layer(UILayer::Top), {300.0f, 600.0f}, {400.0f, 200.0f})->AddComponent<Image>();
        MakeButton("_pause", panel, {800.0f, 300.0f})->sceneObject().SetActive(false);
        SceneObject* faded = MakeFullScreen("Fade", panel);
        faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
        Watch(*MakeButton("_faded", faded, {800.0f, 900.0f}));
        SceneObject* late = MakeRectAt("_late", panel, {800.0f, 1500.0f}, {100.0f, 100.0f});
        late->SetActive(false);
        // The counter sits on the panel, which is active from the start, and not on _late, which
        // is still switched off while the frames are counted.
        panel->AddComponent<ShowAfter>(late, 30);
    }

    static platform::AppHostOptions HostOptions() {
        platform::AppHostOptions options;
        options.offscreen = true;
        options.width = 1080;
        options.height = 1920;
        return options;
    }

    void Watch(MButton& button) {
        // Names are appended in the order of the clicks, so a test can check order and repeats as
        // well as which button was hit.
        button.AddClick([this](MButton& b) { clicks.push_back(b.sceneObject().name()); });
    }

    // Plays the script; the failure's text, or "passed".
    std::string Play(const std::string& script) {
        ScriptParseResult parsed = ParseScript(script);
        // A parse error fails the test without stopping it; the steps that were parsed are still
        // played.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ScriptPlayer player(std::move(parsed.steps), host, runtime(), GameScope::Of(context).Game());
        if (player.Run()) return "passed";
        // The failure is read only after Run has returned false. Script lines count from 1.
        return "line " + std::to_string(player.failure()->line) + ": " + player.failure()->why;
    }

    double Now() { return runtime().clock().RealtimeSinceStartup(); }

    platform::AppHost host;
    std::vector<std::string> clicks;
    TempDir dir;
};

TEST_F(ScriptPlayerTest, AClickReachesTheNamedButtonOnlyWhenTheHitTestLandsOnIt) {
    struct Case {
        const char* script;
        const char* result;  // "passed" or part of the failure
        std::vector<std::string> clicks;
    };
    // Steps run in order and the first failure ends the script, so in the last row the second
    // click on _go never happens. click-at names no target, so it passes even where the cover
    // takes the press. The right edge is exclusive: on a screen 1080 wide, x = 1080 is already
    // outside. The _late row must stay early, since the frames of the rows before it count towards
    // the 30 that show the object.
    const std::vector<Case> cases = {
        {"click _go", "passed", {"_go"}},
        {"click GameView/_go", "passed", {"_go"}},
        // The label inside the button is not what the press lands on.
        {"click _go/Label",
         "line 1: a press on _go/Label at (300, 300) lands on Main Canvas/MainRootUI/GameView/_go",
         {}},
        {"click _restart",
         "line 1: a press on _restart at (300, 600) lands on Main Canvas/TopRootUI/Cover",
         {}},
        {"click _pause", "line 1: no active object _pause", {}},
        {"click _faded", "line 1: _faded is hidden", {}},
        {"click go", "line 1: no active object go", {}},
        {"click _late", "line 1: no active object _late", {}},  // not active yet
        {"click-at 300 300\nclick-at 300 600", "passed", {"_go"}},
        {"click-at 1080 10", "line 1: (1080, 10) lies off the screen", {}},
        {"wait 0.1\nclick _go\nclick _restart\nclick _go", "line 3: a press on _restart", {"_go"}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        const std::string result = Play(c.script);
        // rfind with position 0 can match only at the start, so a row may give just the beginning
        // of a long failure text.
        EXPECT_EQ(result.rfind(c.result, 0), 0u) << c.script << " gave: " << result;
        EXPECT_EQ(clicks, c.clicks) << c.script;
        host.Frame(true);  // let a failed gesture settle before the next case
    }
}

TEST_F(ScriptPlayerTest, WaitsRunTheGivenFramesAndWaitForStopsWhenTheObjectShows) {
    double start = Now();
    EXPECT_EQ(Play("expect _late hidden\nwait-for _late\nexpect _late visible\nclick _go"), "passed");
    // _late comes up in the 30th frame, long before the default timeout; the click takes three more.
    EXPECT_NEAR(Now() - start, 33.0 / 60.0, 1e-9);

    start = Now();
    EXPECT_EQ(Play("wait 0.5"), "passed");
    // One frame to settle, then 30 frames of 1/60 s.
    EXPECT_NEAR(Now() - start, 31.0 / 60.0, 1e-9);

    start = Now();
    EXPECT_EQ(Play("wait-for NoSuchObject 0.25"), "line 1: NoSuchObject was not shown within 0.25 s");
    // 0.25 s is 15 frames of 1/60 s, and one more frame makes 16. The tolerance is far below a
    // frame, so a single frame too many or too few fails.
    EXPECT_NEAR(Now() - start, 16.0 / 60.0, 1e-9);
}

TEST_F(ScriptPlayerTest, ExpectationsCompareWhatIsShown) {
    struct Case {
        const char* script;
        const char* result;
    };
    // "hidden" holds for an object that is switched off, faded out or absent, while "visible"
    // names which of these went wrong. expect-text on _go finds the text of the label beneath it;
    // _restart has no label and so fails.
    const std::vector<Case> cases = {
        {"expect _go visible\nexpect _pause hidden\nexpect _faded hidden\nexpect NoSuch hidden", "passed"},
        {"expect _pause visible", "line 1: no active object _pause"},
        {"expect _faded visible", "line 1: _faded is hidden"},
        {"expect _go hidden", "line 1: _go is visible"},
        {"expect-text _go Go\nexpect-text _go/Label Go", "passed"},
        {"expect-text _go Stop", "line 1: _go says \"Go\", not \"Stop\""},
        {"expect-text _restart Go", "line 1: _restart has no text"},
        {"expect-scene MainScene", "line 1: the scene is \"\", not \"MainScene\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Play(c.script), c.result) << c.script;
}

TEST_F(ScriptPlayerTest, KeysGoThroughTheWindowQueue) {
    std::vector<platform::HostKey> keys;
    host.onKey = [&](platform::HostKey key) { keys.push_back(key); };
    // The script passes with all five keys, but onKey hears four: q is accepted as a step and
    // never reaches the handler.
    EXPECT_EQ(Play("key space\nkey r\nkey f12\nkey escape\nkey q"), "passed");
    EXPECT_EQ(keys, (std::vector<platform::HostKey>{platform::HostKey::Space, platform::HostKey::R,
                                                    platform::HostKey::F12, platform::HostKey::Escape}));
}

TEST_F(ScriptPlayerTest, TheBoardStepsNeedABoard) {
    // Each step gets a script of its own, because the first failure would keep the later ones from
    // running.
    EXPECT_EQ(Play("drag-cells 0,0 0,1"), "line 1: there is no board on the screen");
    EXPECT_EQ(Play("tap-cell 0,0"), "line 1: there is no board on the screen");
    EXPECT_EQ(Play("solve"), "line 1: there is no level to solve");
}

TEST_F(ScriptPlayerTest, TheUiDumpListsShownObjectsWithRectanglesAndTexts) {
    const std::string file = dir / "ui.json";
    ASSERT_EQ(Play("dump-ui " + file), "passed");
    const std::optional<std::string> text = platform::fs::ReadText(file);
    ASSERT_TRUE(text);
    const nlohmann::json dump = nlohmann::json::parse(*text);
    EXPECT_EQ(dump["screen"], nlohmann::json({1080.0, 1920.0}));
    EXPECT_EQ(dump["dialogs"], nlohmann::json::array());
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& entry : dump["objects"])
        byPath[entry["path"].get<std::string>()] = entry;
    // operator[] adds a null entry for a missing path, so the is_object check below is what proves
    // that the button was listed. The reference outlives the later lookups because inserting into
    // a std::map moves no entries.
    const nlohmann::json& go = byPath["Main Canvas/MainRootUI/GameView/_go"];
    ASSERT_TRUE(go.is_object()) << *text;
    EXPECT_EQ(go["name"], "_go");
    // Left, top, width and height: a button of 300 x 120 centred on (300, 300) starts at (150,
    // 240).
    EXPECT_EQ(go["rect"], nlohmann::json({150.0, 240.0, 300.0, 120.0}));
    EXPECT_EQ(go["interactable"], true);
    // Unlike expect-text, the dump gives a text only to the object that carries it, here the
    // label.
    EXPECT_FALSE(go.contains("text"));
    EXPECT_EQ(byPath["Main Canvas/MainRootUI/GameView/_go/Label"]["text"], "Go");
    EXPECT_EQ(byPath["Main Canvas/MainRootUI/GameView/_go/Label"]["interactable"], false);
    EXPECT_EQ(byPath["Main Canvas/TopRootUI/Cover"]["interactable"], false);
    // The faded button is listed but neither shown nor pressable; inactive objects are left out.
    EXPECT_EQ(byPath["Main Canvas/MainRootUI/GameView/Fade/_faded"]["shown"], false);
    EXPECT_EQ(byPath["Main Canvas/MainRootUI/GameView/Fade/_faded"]["interactable"], false);
    // count leaves the map as it is, where operator[] would create the very entry whose absence is
    // checked.
    EXPECT_FALSE(byPath.count("Main Canvas/MainRootUI/GameView/_pause"));
    EXPECT_FALSE(byPath.count("Main Canvas/MainRootUI/GameView/_late"));

    // A dialog over it all: the stack names it by its template, and the press it covers fails.
    RegisterDialog("UI/Test/PauseDialog");
    ASSERT_TRUE(UIMgr::AddTopNode<DialogBase>("UI/Test/PauseDialog"));
    ASSERT_EQ(Play("wait 1\ndump-ui " + file), "passed");
    EXPECT_EQ(nlohmann::json::parse(*platform::fs::ReadText(file))["dialogs"],
              nlohmann::json::array({"UI/Test/PauseDialog"}));
    // Only the start is compared, since the press may land on an object inside the dialog, whose
    // path goes on after its name.
    EXPECT_EQ(
        Play("click _go")
            .rfind("line 1: a press on _go at (300, 300) lands on Main Canvas/TopRootUI/PauseDialog", 0),
        0u);

    // A file stands where the folder should be.
    ASSERT_TRUE(platform::fs::WriteText(dir / "blocker", "x"));
    EXPECT_EQ(Play("dump-ui " + (dir / "blocker") + "/ui.json").rfind("line 1: could not write", 0), 0u);
}

TEST_F(ScriptPlayerTest, AShotWritesAPicture) {
    const std::string file = dir / "shot.png";
    ASSERT_EQ(Play("shot " + file), "passed");
    const auto bytes = platform::fs::ReadBytes(file);
    ASSERT_TRUE(bytes && bytes->size() > 8);
    // A PNG file opens with an eight-byte signature whose second to fourth bytes are these
    // letters; the first byte is not ASCII and is skipped.
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
}

TEST(UiQueryTest, APathSuffixMatchesWholeNames) {
    struct Case {
        const char* path;
        const char* suffix;
        bool matches;
    };
    // A match has to start at the beginning of the path or just after a slash. "View/_go" does end
    // the path as plain text, but it starts in the middle of GameView. An empty suffix matches
    // nothing, and neither does one longer than the path.
    const std::vector<Case> cases = {
        {"Main Canvas/MainRootUI/GameView/_go", "_go", true},
        {"Main Canvas/MainRootUI/GameView/_go", "GameView/_go", true},
        {"Main Canvas/MainRootUI/GameView/_go", "Main Canvas/MainRootUI/GameView/_go", true},
        {"Main Canvas/MainRootUI/GameView/_go", "go", false},
        {"Main Canvas/MainRootUI/GameView/_go", "View/_go", false},
        {"Main Canvas/MainRootUI/GameView/_go", "GameView", false},
        {"Main Canvas/MainRootUI/GameView/_go", "", false},
        {"_go", "x/_go", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathEndsWith(c.path, c.suffix), c.matches) << c.path << " / " << c.suffix;
}

}  // namespace
}  // namespace quillo::test
