// How constant files fill the holders: value conversion, missing and unknown keys, bad files.

#include <gtest/gtest.h>

#include <string>

#include "economy/ConfigManager.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {

// Checks how ConfigManager::ParseConstText and ReflectionSetValue turn JSON text into typed values
// in the const holders. A test builds a holder, passes the list from its Fields(), which lets the
// parser write into the holder's members, and then reads those members directly. Both functions
// return an error or nothing, so ASSERT_FALSE is the success path. Holders are seeded before a
// parse that should fail, because an untouched seed is the proof that nothing was assigned. The
// parameterised suites splice a JSON fragment into an object with one key, so each case has just
// one value to convert.
struct IntCase {
    const char* json;
    int expected;
};

class ConstIntConversion : public testing::TestWithParam<IntCase> {};

TEST_P(ConstIntConversion, AssignsTheConvertedValue) {
    base_const holder;
    // -99 is not the expected result of any case, so a parse that reports success without writing
    // would still fail the comparison.
    holder.StartLevelEnergyNum = -99;
    // The fragment goes in as raw JSON: 2 becomes a number, while R"("2")" brings its own quotes
    // and becomes a text value.
    const std::string text = std::string(R"({"StartLevelEnergyNum": )") + GetParam().json + "}";
    auto error = ConfigManager::ParseConstText(holder.Fields(), text, "Json/Const/base_const");
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(holder.StartLevelEnergyNum, GetParam().expected);
}

// A number with a fraction is rounded to the nearest integer, and an exact half goes to the even
// neighbour: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0, but 2.51 gives 3. Text may have spaces around
// it and a leading plus. The lowest value is written as -2147483647 - 1 because the literal
// 2147483648 does not fit a 32-bit int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Values, ConstIntConversion,
                         testing::Values(IntCase{"2", 2}, IntCase{R"("2")", 2}, IntCase{R"(" -7 ")", -7},
                                         IntCase{R"("+3")", 3}, IntCase{"2.5", 2}, IntCase{"3.5", 4},
                                         IntCase{"2.4999", 2}, IntCase{"2.51", 3}, IntCase{"-2.5", -2},
                                         IntCase{"-3.5", -4}, IntCase{"0.5", 0},
                                         IntCase{"2147483647", 2147483647},
                                         IntCase{"-2147483648", -2147483647 - 1}));

struct BadValueCase {
    const char* key;
    const char* json;
    const char* message;  // part of the error
};

class ConstBadValue : public testing::TestWithParam<BadValueCase> {};

// The seeds cover an int, a list, a map and a flag. All four are checked after each case, so a
// stray write to a field other than the rejected one also fails.
TEST_P(ConstBadValue, IsRejectedWithTheKeyNamedAndNothingAssigned) {
    base_const base;
    base.StartLevelEnergyNum = 5;
    base.AutoEjectDialogOrder = {1, 2};
    level_const level;
    level.PropGoldBuyData = {{3, {100, 2}}};
    level.EndlessChapterStatus = true;

    const std::string text = std::string("{\"") + GetParam().key + "\": " + GetParam().json + "}";
    // The holder that owns the key gets the file; the other one shows nothing leaked.
    std::vector<ConstField> fields = base.Fields();
    // The joined list still refers to members of both base and level, so both holders must outlive
    // the parse call.
    for (const auto& f : level.Fields())
        fields.push_back(f);
    auto error = ConfigManager::ParseConstText(fields, text, "Json/Const/x");
    ASSERT_TRUE(error);
    // File, key and reason are searched for separately, so the wording between them may change
    // without breaking the test.
    EXPECT_NE(error->find("Json/Const/x"), std::string::npos) << *error;
    EXPECT_NE(error->find(std::string("\"") + GetParam().key + "\""), std::string::npos) << *error;
    EXPECT_NE(error->find(GetParam().message), std::string::npos) << *error;
    EXPECT_EQ(base.StartLevelEnergyNum, 5);
    EXPECT_EQ(base.AutoEjectDialogOrder, (IntList{1, 2}));
    EXPECT_EQ(level.PropGoldBuyData, (IntListMap{{3, {100, 2}}}));
    EXPECT_TRUE(level.EndlessChapterStatus);
}

// Some values are refused here though a near twin is accepted above: the number 2.5 is rounded,
// but the text "2.5" is an error, and so is 2.5 inside a list. List elements count from 0, so [1,
// "x"] fails at element 1, and its valid first element must not reach the holder.
INSTANTIATE_TEST_SUITE_P(
    Values, ConstBadValue,
    testing::Values(BadValueCase{"StartLevelEnergyNum", R"("two")", "expected an integer"},
                    BadValueCase{"StartLevelEnergyNum", R"("2.5")", "expected an integer"},
                    BadValueCase{"StartLevelEnergyNum", "true", "expected an integer"},
                    BadValueCase{"StartLevelEnergyNum", "null", "expected an integer"},
                    BadValueCase{"StartLevelEnergyNum", "[2]", "expected an integer"},
                    BadValueCase{"StartLevelEnergyNum", "1e12", "32-bit"},
                    BadValueCase{"StartLevelEnergyNum", "2147483648", "32-bit"},
                    BadValueCase{"AutoEjectDialogOrder", "3", "expected an array"},
                    BadValueCase{"AutoEjectDialogOrder", R"([1, "x"])", "element 1"},
                    BadValueCase{"AutoEjectDialogOrder", "[1, 2.5]", "element 1"},
                    BadValueCase{"PropGoldBuyData", R"({"x": [1, 2]})", "not a decimal integer"},
                    BadValueCase{"PropGoldBuyData", R"({"3": 100})", "expected an array"},
                    BadValueCase{"PropGoldBuyData", "[100, 2]", "expected an object"},
                    BadValueCase{"EndlessChapterStatus", "1", "expected true or false"}));

TEST(ConstFile, MissingKeyKeepsThePreviousValueAndUnknownKeyIsIgnored) {
    base_const holder;
    holder.StartLevelEnergyNum = 1;
    holder.ResetLevelEnergyNum = 4;
    std::vector<std::string> notices;
    // NoSuchKey does not make the call fail; it only adds a line to notices. ResetLevelEnergyNum
    // is absent from the text and so keeps its 4.
    auto error =
        ConfigManager::ParseConstText(holder.Fields(), R"({"StartLevelEnergyNum": 2, "NoSuchKey": "x"})",
                                      "Json/Const/base_const", &notices);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(holder.StartLevelEnergyNum, 2);
    EXPECT_EQ(holder.ResetLevelEnergyNum, 4);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("\"NoSuchKey\""), std::string::npos);
}

TEST(ConstFile, KeysAreCaseSensitive) {
    base_const holder;
    holder.StartLevelEnergyNum = 1;
    // The lower-case spelling counts as an unknown key: the call still succeeds and the holder
    // keeps 1. The notices argument can be left out.
    ASSERT_FALSE(ConfigManager::ParseConstText(holder.Fields(), R"({"startlevelenergynum": 9})", "f"));
    EXPECT_EQ(holder.StartLevelEnergyNum, 1);
}

TEST(ConstFile, FillsListsAndMaps) {
    level_const level;
    ads_const ads;
    base_const base;
    ASSERT_FALSE(ConfigManager::ParseConstText(level.Fields(),
                                               R"({"PropGoldBuyData": {"3": [100, 2], "1": [50, 5]},
                                                   "EndlessChapterStatus": true, "EndlessChapterLevelShowLimit": 10})",
                                               "level"));
    // JSON object keys are always text, so "3" has to be converted to the int key 3.
    EXPECT_EQ(level.PropGoldBuyData.at(3), (IntList{100, 2}));
    EXPECT_EQ(level.PropGoldBuyData.at(1), (IntList{50, 5}));
    EXPECT_TRUE(level.EndlessChapterStatus);
    EXPECT_EQ(level.EndlessChapterLevelShowLimit, 10);

    ASSERT_FALSE(
        ConfigManager::ParseConstText(ads.Fields(), R"({"PropWatchAdsData": {"3": 1, "-1": 0}})", "ads"));
    // A negative key such as "-1" is valid too.
    EXPECT_EQ(ads.PropWatchAdsData, (IntMap{{-1, 0}, {3, 1}}));

    ASSERT_FALSE(
        ConfigManager::ParseConstText(base.Fields(), R"({"AutoEjectDialogOrder": [3, 1, 2]})", "base"));
    // A list keeps the order of the file; sorting it would give 1, 2, 3.
    EXPECT_EQ(base.AutoEjectDialogOrder, (IntList{3, 1, 2}));
}

TEST(ConstFile, ANewListReplacesTheOldOneWhole) {
    level_const level;
    level.PropGoldBuyData = {{1, {50, 5}}};
    ASSERT_FALSE(
        ConfigManager::ParseConstText(level.Fields(), R"({"PropGoldBuyData": {"3": [100, 2]}})", "level"));
    // The old entry for key 1 is gone. Merging the new map into the old one would leave two
    // entries.
    EXPECT_EQ(level.PropGoldBuyData, (IntListMap{{3, {100, 2}}}));
}

TEST(ConstFile, RejectsTextThatIsNotAnObjectOfConstants) {
    base_const holder;
    holder.StartLevelEnergyNum = 1;
    // The third text has a readable value before its trailing comma. StartLevelEnergyNum must
    // still be 1 afterwards, so assignment cannot begin until the whole text has parsed.
    for (const char* text : {"", "{", "{\"StartLevelEnergyNum\": 2,}", "[1, 2]", "7", "\"x\""}) {
        auto error = ConfigManager::ParseConstText(holder.Fields(), text, "Json/Const/base_const");
        ASSERT_TRUE(error) << text;
        // rfind with position 0 can match only at the start, so this checks that the error begins
        // with the file name.
        EXPECT_EQ(error->rfind("Json/Const/base_const: ", 0), 0u) << *error;
    }
    EXPECT_EQ(holder.StartLevelEnergyNum, 1);
}

TEST(ReflectionSetValue, ConvertsForFloatFields) {
    float value = 0;
    // A ConstField pairs a key name with a pointer to its target. Here the target is a float, so
    // 2.5 is stored as it is, where an int field would round it.
    const ConstField field{"NoPassLevelTime", &value};
    ASSERT_FALSE(ConfigManager::ReflectionSetValue(field, "2.5"));
    EXPECT_FLOAT_EQ(value, 2.5f);
    ASSERT_FALSE(ConfigManager::ReflectionSetValue(field, "3"));
    EXPECT_FLOAT_EQ(value, 3.0f);
    ASSERT_FALSE(ConfigManager::ReflectionSetValue(field, R"("0.25")"));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(ConfigManager::ReflectionSetValue(field, "false"));
    EXPECT_TRUE(ConfigManager::ReflectionSetValue(field, R"("soon")"));
    // Both refused values leave the 0.25 from the last successful call.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// Numbers no field can hold: too large for a double (the parser cannot read them) or, for a float field,
// too large for a float. Each is an error naming the file, and nothing is assigned.
TEST(ConstFile, NumbersBeyondTheirTypeAreErrorsNotAborts) {
    // The expected column is where the number ends: in the first text 1e999 fills columns 25 to
    // 29. 1e300 fits a double but not a float, so it passes the parser and is refused only when
    // the Ratio field is converted.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"StartLevelEnergyNum": 1e999})",
         "Json/Const/x: not valid JSON (number overflow parsing '1e999' at line 1, column 29)"},
        {R"({"AutoEjectDialogOrder": [1, -1e999]})",
         "Json/Const/x: not valid JSON (number overflow parsing '-1e999' at line 1, column 35)"},
        {R"({"Ratio": 1e300})", "Json/Const/x: key \"Ratio\": number out of the float range"},
        {R"({"Ratio": "-1e300"})", "Json/Const/x: key \"Ratio\": expected a number, got the text \"-1e300\""},
    };
    for (const auto& c : cases) {
        base_const base;
        base.StartLevelEnergyNum = 5;
        float ratio = 0.5f;
        std::vector<ConstField> fields = base.Fields();
        fields.push_back(ConstField{"Ratio", &ratio});
        const auto error = ConfigManager::ParseConstText(fields, c.text, "Json/Const/x");
        ASSERT_TRUE(error) << c.text;
        // The whole message is compared here, so any change of wording, including that of the JSON
        // parser, fails this test.
        EXPECT_EQ(*error, c.error);
        EXPECT_EQ(base.StartLevelEnergyNum, 5);
        EXPECT_EQ(ratio, 0.5f);
    }
    float value = 1;
    // ReflectionSetValue parses the bare value itself, so it needs the same overflow handling as a
    // whole file.
    EXPECT_TRUE(ConfigManager::ReflectionSetValue(ConstField{"F", &value}, "1e999"));
    EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace quillo
