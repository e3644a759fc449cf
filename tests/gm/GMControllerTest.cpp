// The GM commands on real player records: what each field accepts, and that a refused number changes
// nothing and says so.
#include <gtest/gtest.h>

#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/RecordsFixture.h"
#include "economy/User.h"
#include "gm/GMController.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {

// Runs the GM commands on the player records from the fixture and reads the results back through
// the bag and the user record. A command gets its row type and two text fields; the level rows use
// only the first. A refused command must return false, log the bad-input line once and leave the
// snapshot equal. For that the snapshot and the log capture are taken after the records are
// prepared and just before the command.
class GMControllerTest : public test::RecordsFixture {
protected:
    static constexpr std::int32_t kFixedLevels = 3;
    GMController gm{kFixedLevels};

    struct Snapshot {
        std::int32_t money, energy, star, track, maxLv, maxEndlessLv;
        // Compares all the fields, so a value added to the struct and to Take is covered by the
        // refusal checks as well.
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Take() {
        Bag& bag = DB::Bag();
        return {bag.GetProp(PropID::Money), bag.GetProp(PropID::Energy), bag.GetProp(PropID::Star),
                bag.GetProp(PropID::Track), DB::User().MaxLv(),          DB::User().MaxEndlessLv()};
    }
};

TEST_F(GMControllerTest, APropCommandAddsTheCountNegativeCountsSubtract) {
    // Sets a known start: 4 with a count of -2 leaves 2. Prop id 3 is Track and 0 is Money.
    DB::Bag().SetProp(PropID::Track, 4);
    ASSERT_TRUE(gm.SetDate(GMType::Prop, "3", "-2"));
    EXPECT_EQ(DB::Bag().GetProp(PropID::Track), 2);
    const std::int32_t money = DB::Bag().GetProp(PropID::Money);
    // A leading plus sign is accepted. Money was read first because the test does not set its
    // starting amount.
    ASSERT_TRUE(gm.SetDate(GMType::Prop, "0", "+150"));
    EXPECT_EQ(DB::Bag().GetProp(PropID::Money), money + 150);
    // Checks that the new count reached the stored record as a 32-bit integer, not just the
    // getter.
    EXPECT_EQ(*Stored("Bag.trackNumber"), platform::PrefValue(std::int32_t{2}));
}

TEST_F(GMControllerTest, TheLevelFieldsTakeOnlyLevelsThatExist) {
    struct Case {
        GMType type;
        const char* input;
        bool accepted;
    };
    // With three fixed levels, Level takes 1 to 4, while EndlessLv takes 250 as well. The whole
    // field must be an integer, so "2.0" and " 2" are refused, and 9999999999 does not fit in 32
    // bits.
    const Case cases[] = {
        {GMType::Level, "1", true},       {GMType::Level, "4", true},  // one past the last fixed level
        {GMType::Level, "5", false},      {GMType::Level, "0", false},
        {GMType::Level, "-1", false},     {GMType::EndlessLv, "1", true},
        {GMType::EndlessLv, "250", true}, {GMType::EndlessLv, "0", false},
        {GMType::Level, "2.0", false},    {GMType::Level, " 2", false},
        {GMType::Level, "", false},       {GMType::EndlessLv, "9999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " '" + c.input + "'");
        // Accepted rows change these values, so each row starts again from 2. Entering 1 must then
        // lower the level, not keep the higher one.
        DB::User().SetMaxLv(2);
        DB::User().SetMaxEndlessLv(2);
        const Snapshot before = Take();
        test::LogCapture log;
        EXPECT_EQ(gm.SetDate(c.type, c.input, ""), c.accepted);
        if (c.accepted) {
            const std::int32_t set = c.type == GMType::Level ? DB::User().MaxLv() : DB::User().MaxEndlessLv();
            EXPECT_EQ(set, *GMController::ParseField(c.input));
            EXPECT_TRUE(log.Texts().empty());
        } else {
            EXPECT_EQ(Take(), before);
            EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string(GMController::kBadInput)});
        }
    }
}

TEST_F(GMControllerTest, ABadPropIdOrCountChangesNothingAndLogs) {
    // Either field alone can cause the refusal: a count that is not a plain integer, or an id the
    // command does not take, even with a good count.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "two"}, {"3", ""}, {"4", "1"}, {"31", "1"}, {"-1", "1"}, {"x", "1"}, {"3", "1e3"},
    };
    for (const auto& [id, count] : cases) {
        SCOPED_TRACE(std::string(id) + " " + count);
        const Snapshot before = Take();
        test::LogCapture log;
        EXPECT_FALSE(gm.SetDate(GMType::Prop, id, count));
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string(GMController::kBadInput)});
    }
}

TEST_F(GMControllerTest, EveryCommandTellsTheDialogWhichRowRan) {
    std::vector<std::int32_t> heard;
    gm.onSelected = [&](std::int32_t row) { heard.push_back(row); };
    gm.SetDate(GMType::Prop, "3", "1");
    // A refused command is still reported, so row 1 appears in the list too.
    gm.SetDate(GMType::Level, "bad", "");
    gm.SetDate(GMType::EndlessLv, "3", "");
    EXPECT_EQ(heard, (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_EQ(GMController::GameInfo().size(), 3u);
    EXPECT_TRUE(GMController::GameInfo()[1].InputTitle2.empty());
}

TEST_F(GMControllerTest, TheLevelKeysStayWithinTheLevels) {
    DB::User().SetMaxLv(1);
    EXPECT_FALSE(gm.LevelDown());
    EXPECT_EQ(DB::User().MaxLv(), 1);
    // Five steps up from 1 would reach 6; the level stops at 4, one past the last fixed level.
    for (int i = 0; i < 5; ++i)
        gm.LevelUp();
    EXPECT_EQ(DB::User().MaxLv(), kFixedLevels + 1);
    EXPECT_TRUE(gm.LevelDown());
    EXPECT_EQ(DB::User().MaxLv(), kFixedLevels);
}

}  // namespace
}  // namespace quillo
