// Reading replay scripts: numbers that do not fit are refused rather than read as other numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/input/ReplayScript.h"

namespace quillo {
namespace {

const std::string kHead = R"({"map": "m.json", "railNum": 5, "starRating": [5, 4, 3], )";

TEST(ReplayScriptNumbers, ValuesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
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
    EXPECT_EQ(without.script->piecesUsed, std::nullopt);
}

}  // namespace
}  // namespace quillo
