// Reading replay scripts: numbers that do not fit are refused rather than read as other numbers, a map
// path may not leave the script's folder, and text that is not JSON is an error, not an exception.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/input/ReplayScript.h"

namespace quillo {
namespace {

// Feeds JSON text to ParseReplayScript and checks the script it returns or the error it gives. The
// second argument is the name that opens each error message, here s, and the third is the folder
// that a map path is joined to. Most failing cases compare the whole message, so a change of
// wording in the parser must be repeated here. This shared head ends after a comma inside an open
// object, so each case has to add the remaining members and the closing brace.
const std::string kHead = R"({"map": "m.json", "railNum": 5, "starRating": [5, 4, 3], )";

TEST(ReplayScriptNumbers, ValuesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // These values would turn into other numbers if they were simply converted:
    // 18446744073709551615 becomes -1 as a signed 64-bit value, and 2147483648 becomes -2147483648
    // in 32 bits. Both results would pass as cell coordinates, so the range must be checked before
    // narrowing.
    const Case cases[] = {
        {"cell beyond the signed 64-bit range", kHead + R"("actions": [{"tap": [18446744073709551615, 0]}]})",
         "s: actions[0].tap[0] must be a whole number from -2147483648 up"},
        {"cell just above 32 bits", kHead + R"("actions": [{"tap": [2147483648, 0]}]})",
         "s: actions[0].tap[0] must be a whole number from -2147483648 up"},
        {"huge level", R"({"level": 18446744073709551615, "actions": []})",
         "s: \"level\" must be a whole number from 1 up"},
        {"negative props", kHead + R"("propTracks": -1, "actions": []})",
         "s: \"propTracks\" must be a whole number from 0 up"},
        {"negative piece count", kHead + R"("piecesUsed": -1, "actions": []})",
         "s: \"piecesUsed\" must be a whole number from 0 up"},
    };
    for (const Case& c : cases) {
        const ScriptResult result = ParseReplayScript(c.text, "s", "");
        EXPECT_FALSE(result.script) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

// Both ends of the range are valid, so a check that used a strict comparison at either end would
// fail here.
TEST(ReplayScriptNumbers, CellsAtTheEndsOfThe32BitRangeAreRead) {
    const ScriptResult result =
        ParseReplayScript(kHead + R"("actions": [{"tap": [-2147483648, 2147483647]}]})", "s", "");
    ASSERT_TRUE(result.script) << result.error;
    ASSERT_EQ(result.script->actions.size(), 1u);
    EXPECT_EQ(result.script->actions[0].cells,
              (std::vector<Vec2i>{
                  {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}}));
}

// A reference solution records its piece count; other scripts need not.
TEST(ReplayScriptNumbers, PiecesUsedIsReadWhenGiven) {
    const ScriptResult with = ParseReplayScript(kHead + R"("piecesUsed": 4, "actions": []})", "s", "");
    ASSERT_TRUE(with.script) << with.error;
    EXPECT_EQ(with.script->piecesUsed, 4);
    const ScriptResult without = ParseReplayScript(kHead + R"("actions": []})", "s", "");
    ASSERT_TRUE(without.script) << without.error;
    // A missing count stays nullopt and does not become 0, because 0 is itself a value that a
    // script may give.
    EXPECT_EQ(without.script->piecesUsed, std::nullopt);
}

TEST(ReplayScriptMapPath, OnlyPathsInsideTheScriptFolderAreRead) {
    struct Case {
        const char* map;
        const char* file;  // resolved against the folder "scripts"; empty when refused
    };
    // Two dots are refused as a whole path part, not as characters: maps/..m.json is an ordinary
    // file name and passes. maps/.. is refused even though it would lead back to the script's own
    // folder.
    const Case cases[] = {
        {"m.json", "scripts/m.json"},
        {"maps/m.json", "scripts/maps/m.json"},
        {"maps/..m.json", "scripts/maps/..m.json"},
        {"/etc/passwd", ""},
        {"../m.json", ""},
        {"maps/../../m.json", ""},
        {"maps/..", ""},
        {"..", ""},
        {R"(maps\\..\\..\\m.json)", ""},  // a backslash, escaped in the JSON text
    };
    for (const Case& c : cases) {
        // The path is pasted into the JSON text as it stands, so a case with special characters
        // must already carry its JSON escapes.
        const std::string text = std::string(R"({"map": ")") + c.map +
                                 R"(", "railNum": 5, "starRating": [5, 4, 3], "actions": []})";
        const ScriptResult result = ParseReplayScript(text, "s", "scripts");
        // Tests the first character: an empty string starts with its terminator, which marks the
        // case as refused.
        if (*c.file) {
            ASSERT_TRUE(result.script) << c.map << ": " << result.error;
            EXPECT_EQ(result.script->mapFile, c.file);
        } else {
            EXPECT_FALSE(result.script) << c.map;
            EXPECT_EQ(
                result.error,
                "s: \"map\" must be a path inside the script's folder, without \"..\" or a leading \"/\"")
                << c.map;
        }
    }
}

TEST(ReplayScriptMapPath, AShapeNamesAShippedLevelMapInsideTheLevelMapsFolder) {
    // The script names a shape in place of a map, and the source field records which of the two
    // was given.
    const auto parse = [](const std::string& shape) {
        return ParseReplayScript(
            R"({"shape": ")" + shape + R"(", "railNum": 5, "starRating": [5, 4, 3], "actions": []})", "s",
            "scripts");
    };
    const ScriptResult ok = parse("Chapter1/Level01");
    ASSERT_TRUE(ok.script) << ok.error;
    EXPECT_EQ(ok.script->source, ReplayScript::Source::Shape);
    // The shape is kept as written and is not joined to the scripts folder, unlike a map path.
    EXPECT_EQ(ok.script->shape, "Chapter1/Level01");
    for (const char* shape : {"../Scene/Forest", "/etc/passwd", "Chapter1/../../../x"}) {
        const ScriptResult bad = parse(shape);
        EXPECT_FALSE(bad.script) << shape;
        EXPECT_EQ(
            bad.error,
            "s: \"shape\" must be a path inside the level maps folder, without \"..\" or a leading \"/\"")
            << shape;
    }
}

TEST(ReplayScriptText, TextThatIsNotJsonGivesTheReasonAndPlace) {
    // The columns follow from the texts: the first has 25 characters and breaks off at column 26,
    // and in the second the number 1e999, too large for a double, ends at column 15.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"level": 1, "actions": [)", "s: not valid JSON (parse error at line 1, column 26"},
        {R"({"level": 1e999, "actions": []})",
         "s: not valid JSON (number overflow parsing '1e999' at line 1, column 15)"},
        {"", "s: not valid JSON (parse error at line 1, column 1"},
    };
    for (const auto& c : cases) {
        const ScriptResult result = ParseReplayScript(c.text, "s", "");
        EXPECT_FALSE(result.script) << c.text;
        // rfind with position 0 matches only at the start of the string, so the rest of the JSON
        // library's message may vary.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << " gave " << result.error;
    }
}

}  // namespace
}  // namespace quillo
