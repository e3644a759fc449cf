/*
 * Checks MString, a text builder that appends many kinds of value with + and keeps one buffer per
 * context. Calling I, Join or Builder empties that buffer, so a text must be read or copied before
 * the next one is started; StringExtend::Append stays off it.
 */
#include "util/MString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace test_enums {
enum class PropID { Money = 0, Energy = 1, Track = 3 };
// Sits in the namespace of the enum so that argument-dependent lookup can find it. Unnamed has no
// such function and is written as its number, 7.
const char* EnumName(PropID id) {
    switch (id) {
        case PropID::Money:
            return "Money";
        case PropID::Energy:
            return "Energy";
        case PropID::Track:
            return "Track";
    }
    // Reached for a value without an enumerator, such as 2.
    return "?";
}
enum class Unnamed { A = 7 };
}  // namespace test_enums

namespace {

class MStringTest : public testing::Test {
protected:
    GameContext context{platform::Runtime::CreateHeadless()};
};

TEST_F(MStringTest, AppendsEveryKindOfValueInItsTextForm) {
    // The casts pick the narrow integer types: a uint8_t of 200 has to appear as a number, not as
    // a character.
    std::string text = MString::I() + "lv" + 12 + '_' + true + "/" + false + " " + 1.5f + " " + 0.1 + " " +
                       static_cast<uint8_t>(200) + " " + static_cast<int16_t>(-3) + " " + std::string("s") +
                       std::string_view("v") + " " + test_enums::PropID::Energy + " " +
                       test_enums::Unnamed::A + " " + INT64_MIN;
    EXPECT_EQ(text, "lv12_true/false 1.5 0.1 200 -3 sv Energy 7 -9223372036854775808");
}

TEST_F(MStringTest, IAndJoinStartAFreshTextOnTheSharedBuffer) {
    MString& first = MString::I() + "abc";
    EXPECT_EQ(first.View(), "abc");
    // Starting again also empties what first refers to, as both are the same object.
    MString& second = MString::I();
    EXPECT_EQ(&first, &second);  // one builder per context
    EXPECT_EQ(second.View(), "");
    EXPECT_EQ(std::string(MStringExtend::Join(7) + "x"), "7x");
    // The second Join drops the "a" written by the first, which leaves "bc".
    EXPECT_EQ(std::string(MString::I().Join("a").Join("b") + "c"), "bc");
    MString& builder = MString::I() + "leftover";
    std::string& raw = builder.Builder();
    EXPECT_TRUE(raw.empty());
    raw += "direct";
    EXPECT_EQ(builder.ToString(), "direct");
}

TEST_F(MStringTest, TheBufferKeepsItsCapacity) {
    MString& builder = MString::I();
    EXPECT_GE(builder.Capacity(), MString::kInitialCapacity);
    builder + std::string(2000, 'x');
    size_t grown = builder.Capacity();
    // Clearing the long text must not release its memory, so later texts can reuse it without
    // allocating.
    MString::I() + "short";
    EXPECT_EQ(MString::I().Capacity(), grown);
}

TEST_F(MStringTest, StringExtendAppendLeavesATextInProgressAlone) {
    MString& building = MString::I() + "key.";
    EXPECT_EQ(StringExtend::Append("Update", ".Energy"), "Update.Energy");
    // Continues the text begun before the Append call; had Append used the shared buffer, "key."
    // would be lost.
    building + "field";
    EXPECT_EQ(building.ToString(), "key.field");
}

}  // namespace
}  // namespace quillo
