// Level selection over small tables: fixed levels, loop-stage groups, the seeded pool draw, tables
// that hold no configuration, and the hard level offered after a victory.

#include "progression/LevelManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/RecordsFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// An empty shape becomes "Shape" plus the Id, so Data(70, 7) carries "Shape70" and a test can tell
// from the shape which of two rows with the same Id came back. The rail count and star ratings are
// the same in every row and take no part in the checks here.
cfgLevelData Data(std::int32_t id, std::int32_t pool, std::string shape = {}) {
    cfgLevelData row;
    row.Id = id;
    row.Pools = pool;
    row.LevelShape = shape.empty() ? "Shape" + std::to_string(id) : std::move(shape);
    row.RailNum = 5;
    row.StarRating = {5, 4, 3};
    return row;
}
// An unlockStars of 0 stands for a level without a gate. The chapter and resource ids are filler
// that is the same for every level.
cfgLevelFixed Fixed(std::int32_t levelNum, std::int32_t levelId, std::int32_t unlockStars = 0) {
    cfgLevelFixed row;
    row.LevelNum = levelNum;
    row.LevelId = levelId;
    row.LevelChapterId = 1;
    row.UnlockStars = unlockStars;
    row.ResourcesId = 1;
    return row;
}
// The loopOrder counts from 1 within the stages that share a startLevel. The pools may repeat an
// id or be empty, and both forms are used below.
cfgLevelLoopStage Stage(std::int32_t id, std::int32_t loopOrder, std::int32_t startLevel,
                        std::vector<std::int32_t> pools, std::int32_t unlockStars = 0) {
    cfgLevelLoopStage row;
    row.Id = id;
    row.LoopOrder = loopOrder;
    row.StartLevel = startLevel;
    row.PoolIds = std::move(pools);
    row.UnlockStars = unlockStars;
    return row;
}

class LevelManagerTest : public RecordsFixture {
protected:
    // Replaces all three tables whole, so a test sees just the rows it passes. The number of fixed
    // rows matters even to endless tests, because it is the distance between an endless level's
    // number and its absolute number.
    void SetTables(std::vector<cfgLevelFixed> fixed, std::vector<cfgLevelData> rows,
                   std::vector<cfgLevelLoopStage> stages) {
        ConfigManager::cfgLevelFixed() = std::move(fixed);
        ConfigManager::cfgLevelData() = std::move(rows);
        ConfigManager::cfgLevelLoopStage() = std::move(stages);
    }
    LevelManager& levels() { return LevelManager::Instance(); }
};

TEST_F(LevelManagerTest, AFixedLevelPlaysTheConfigurationItsRowNames) {
    // The LevelIds run in another order than the levels and the data rows, so taking a row by its
    // position would give the wrong Id. Id 1001 stands twice with different shapes, and level 2 is
    // the one that meets the duplicate.
    SetTables({Fixed(1, 1003), Fixed(2, 1001), Fixed(3, 1002)},
              {Data(1001, 0), Data(1002, 0), Data(1003, 0), Data(1001, 0, "Later duplicate")}, {});
    const std::int32_t expectedIds[] = {1003, 1001, 1002};
    for (std::int32_t level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const std::optional<cfgLevelData> config = levels().GetLevelInfo(level, true);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->Id, expectedIds[level - 1]);
        EXPECT_EQ(config->LevelShape, "Shape" + std::to_string(config->Id));  // the first row of an Id
        // Asking for a configuration also makes that level the current one, so GetLevelInfo is not
        // a pure lookup.
        EXPECT_EQ(DB::User().CurLv(), level);
    }
    // The current level changed three times above, yet no value was written under its key: it
    // lives in memory.
    EXPECT_EQ(Stored("User.curLv"), nullptr);
}

TEST_F(LevelManagerTest, LoopStagesTakeTurnsWithinTheGroupOfTheGreatestStartNotAboveTheLevel) {
    // Two fixed levels: endless level n is absolute level n + 2. Each stage's gate names it.
    SetTables({Fixed(1, 1), Fixed(2, 2)}, {Data(1, 0), Data(2, 0), Data(10, 1)},
              {Stage(1, 1, 1, {1}, 7), Stage(2, 3, 51, {1}, 30), Stage(3, 1, 51, {1}, 10),
               Stage(4, 2, 51, {1}, 20)});
    // The turn is the distance from the group's start modulo the group's size. Level 53 is 2 past
    // 51, and 2 mod 3 gives the third stage, gate 30; level 300 is 249 past it, and 249 mod 3 is
    // 0, gate 10. Level 50 still belongs to the one-stage group that starts at 1.
    struct {
        std::int32_t absolute;
        std::int32_t gate;
    } const cases[] = {{3, 7}, {50, 7}, {51, 10}, {52, 20}, {53, 30}, {54, 10}, {55, 20}, {300, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absolute);
        EXPECT_EQ(levels().GetUnlockStarNumberInEndlessLevel(c.absolute - 2), c.gate);
    }
}

TEST_F(LevelManagerTest, AGroupIsEveryStageSharingTheStartOfTheLastRowThatApplies) {
    // Not ordered by StartLevel: rows with another start are passed over, wherever they stand.
    SetTables({}, {Data(10, 1)},
              {Stage(1, 1, 1, {1}, 1), Stage(2, 1, 51, {1}, 51), Stage(3, 1, 20, {1}, 20),
               Stage(4, 2, 51, {1}, 52)});
    // With no fixed levels, endless and absolute numbers are equal. Level 60 is 9 past 51, and 9
    // mod 2 picks the second stage of that group, gate 52; level 61 wraps to the first, gate 51.
    // For level 30 the rows starting at 51 do not apply, which leaves the row starting at 20, and
    // for 19 just the first row remains.
    struct {
        std::int32_t absolute;
        std::int32_t gate;
    } const cases[] = {{60, 52}, {61, 51}, {30, 20}, {19, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absolute);
        EXPECT_EQ(levels().GetUnlockStarNumberInEndlessLevel(c.absolute), c.gate);
    }
}

TEST_F(LevelManagerTest, AnEndlessLevelDrawsTheSameCandidateEveryTimeSeededByItsAbsoluteNumber) {
    // One fixed level. The stage offers pool 7, then 8, then 7 again: ten candidates in that order.
    SetTables({Fixed(1, 1)},
              {Data(1, 0), Data(70, 7), Data(90, 9), Data(71, 7), Data(80, 8), Data(72, 7), Data(91, 9),
               Data(81, 8), Data(73, 7)},
              {Stage(1, 1, 1, {7, 8, 7})});
    // Within a pool the rows keep their table order, although other pools' rows stand between
    // them. Pool 7 is listed twice and so fills eight of the ten places, which makes its levels
    // twice as likely as those of pool 8. The rows of pools 0 and 9 are not offered.
    const std::vector<std::int32_t> candidates = {70, 71, 72, 73, 80, 81, 70, 71, 72, 73};

    // Absolute level 101: the first state is 48271 * 101 = 4875371, candidate 1.
    std::optional<cfgLevelData> config = levels().GetLevelInfo(100, false);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Id, 71);
    // The current level is the endless number 100 that was asked for, not the absolute number 101
    // that seeds the draw.
    EXPECT_EQ(DB::User().CurLv(), 100);
    // A second request starts from the same seed, so replaying a level gives the same board and
    // the draw does not depend on earlier calls.
    EXPECT_EQ(levels().GetLevelInfo(100, false)->Id, 71);

    for (std::int64_t lv = 2; lv <= 400; ++lv) {
        SCOPED_TRACE(lv);
        config = levels().GetLevelInfo(static_cast<std::int32_t>(lv - 1), false);
        ASSERT_TRUE(config);
        // The first state reduced to the ten candidates gives the index: for lv 2 it is 96542,
        // index 2, Id 72. Up to lv 400 the product is at most 19308400, below the generator's
        // modulus, so no further reduction is needed here.
        EXPECT_EQ(config->Id, candidates[static_cast<size_t>(48271 * lv % 10)]);
    }
}

// One request that must fail, with the tables that cause it. The error is a part of the expected
// log text, not the whole message.
struct BrokenCase {
    // Also serves as the test's name, so it must be unique in the suite and hold just letters,
    // digits or underscores.
    const char* what;
    std::vector<cfgLevelFixed> fixed;
    std::vector<cfgLevelData> data;
    std::vector<cfgLevelLoopStage> stages;
    std::int32_t level;
    bool isFixed;
    const char* error;
};
// GoogleTest finds this overload by argument lookup and prints the case's name; otherwise it would
// dump the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenTableTest : public LevelManagerTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTableTest, GivesNoConfigurationAndSaysWhy) {
    const BrokenCase& c = GetParam();
    SetTables(c.fixed, c.data, c.stages);
    // Must exist before the call, since the message is logged while the level is being looked up.
    LogCapture log;
    EXPECT_EQ(levels().GetLevelInfo(c.level, c.isFixed), std::nullopt);
    EXPECT_THAT(log.Texts(), Contains(HasSubstr(c.error)));
    // The current level is set to the requested one even though no configuration was found, and
    // even for level 0.
    EXPECT_EQ(DB::User().CurLv(), c.level);
}

// Each case breaks one link of the lookup: the fixed row, the data row it names, the endless
// number, the stage, or the stage's pools. In NoStageYet, endless level 1 is absolute level 2 and
// the first stage starts at 10. In EmptyPools, the stage asks for pool 3 while the sole data row
// is in pool 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTableTest,
    testing::Values(
        BrokenCase{"FixedLevelZero", {Fixed(1, 1)}, {Data(1, 0)}, {}, 0, true, "fixed level 0 is not in"},
        BrokenCase{
            "PastTheLastFixedLevel", {Fixed(1, 1)}, {Data(1, 0)}, {}, 2, true, "fixed level 2 is not in"},
        BrokenCase{"NoTablesLoaded", {}, {}, {}, 1, true, "fixed level 1 is not in"},
        BrokenCase{"MissingLevelId", {Fixed(1, 5)}, {Data(1, 0)}, {}, 1, true, "LevelId 5"},
        BrokenCase{"EndlessLevelZero",
                   {Fixed(1, 1)},
                   {Data(1, 0)},
                   {Stage(1, 1, 1, {0})},
                   0,
                   false,
                   "endless level 0 does not exist"},
        BrokenCase{"NoStageYet",
                   {Fixed(1, 1)},
                   {Data(1, 0)},
                   {Stage(1, 1, 10, {0})},
                   1,
                   false,
                   "no loop stage starts at or before absolute level 2"},
        BrokenCase{"EmptyPools",
                   {Fixed(1, 1)},
                   {Data(1, 0)},
                   {Stage(4, 1, 1, {3})},
                   1,
                   false,
                   "loop stage 4 hold no configuration"},
        BrokenCase{"AStageWithoutPools",
                   {},
                   {Data(1, 0)},
                   {Stage(5, 1, 1, {})},
                   1,
                   false,
                   "loop stage 5 hold no configuration"}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.what); });

TEST_F(LevelManagerTest, AnEndlessLevelWithoutAStageHasNoGate) {
    SetTables({Fixed(1, 1)}, {Data(1, 0)}, {Stage(1, 1, 10, {0}, 9)});
    // Endless level 1 is absolute level 2, before the stage's start at 10, so the gate is 0, the
    // same answer as for a stage without a gate.
    EXPECT_EQ(levels().GetUnlockStarNumberInEndlessLevel(1), 0);
    // Endless level 9 is absolute level 10: the start itself already belongs to the stage.
    EXPECT_EQ(levels().GetUnlockStarNumberInEndlessLevel(9), 9);
}

// After a victory. Ten fixed levels, gates: level 5 needs 3 stars, 7 needs 8, 9 needs 6. Endless
// levels (absolute 11 on) alternate between a stage without a gate (odd levels) and one of 12 stars
// (even levels).
struct HardCase {
    const char* what;
    std::int32_t maxLv;
    // The level just played. One below maxLv means that the win has just opened maxLv; equal to it
    // means that no new fixed level was opened.
    std::int32_t curLv;
    std::int32_t maxEndlessLv;
    std::int32_t stars;
    std::vector<std::int32_t> hardList;
    std::vector<std::int32_t> hardEndlessList;
    // The level to be offered, or -1 when there is none.
    std::int32_t offered;
    bool isFixed;
    // What remains in the lists after the call: entries whose gates are not met, and those that
    // name no level.
    std::vector<std::int32_t> hardListAfter;
    std::vector<std::int32_t> hardEndlessListAfter;
    // Expected log texts in order, each matched as a part of the message. Left empty, the case
    // demands that nothing is logged.
    std::vector<std::string> warnings = {};
};
void PrintTo(const HardCase& c, std::ostream* os) {
    *os << c.what;
}

class HardLevelTest : public LevelManagerTest, public testing::WithParamInterface<HardCase> {
protected:
    void SetUp() override {
        std::vector<cfgLevelFixed> fixed;
        std::vector<cfgLevelData> rows;
        for (std::int32_t level = 1; level <= 10; ++level) {
            const std::int32_t gate = level == 5 ? 3 : level == 7 ? 8 : level == 9 ? 6 : 0;
            fixed.push_back(Fixed(level, level, gate));
            rows.push_back(Data(level, 0));
        }
        rows.push_back(Data(100, 1));
        // Both stages start at absolute level 11, the first endless one, so they alternate:
        // endless level 1 is at distance 0 and has no gate, endless level 2 is at distance 1 and
        // needs 12 stars.
        SetTables(fixed, rows, {Stage(1, 1, 11, {1}, 0), Stage(2, 2, 11, {1}, 12)});
    }

    // Copies the stored list into a vector, which can be compared and printed whole.
    static std::vector<std::int32_t> Items(const DBList<std::int32_t>& list) {
        std::vector<std::int32_t> out;
        for (size_t i = 0; i < list.Count(); ++i)
            out.push_back(list[i]);
        return out;
    }
};

TEST_P(HardLevelTest, OffersTheLevelWhoseGateIsMetNow) {
    const HardCase& c = GetParam();
    User& user = DB::User();
    user.SetMaxLv(c.maxLv);
    user.SetCurLv(c.curLv);
    user.SetMaxEndlessLv(c.maxEndlessLv);
    user.SetStarNumber(c.stars);
    for (std::int32_t level : c.hardList)
        user.HardLevelList.Add(level, true);
    for (std::int32_t level : c.hardEndlessList)
        user.HardEndlessLevelList.Add(level, true);
    DB::Bag().SetStar(4);

    std::int32_t hardLevel = 0;
    // Starts as the opposite of the expected value, so a call that leaves it unwritten fails the
    // check. The level's start of 0 is likewise no expected result.
    bool isFixed = !c.isFixed;
    {
        LogCapture log;
        levels().UpdateHardLevelInfo(hardLevel, isFixed);
        std::vector<std::string> warnings;
        for (const LogCapture::Entry& e : log.entries)
            warnings.push_back(e.text);
        // The sizes are compared as well as the texts, so an unexpected extra message fails too.
        // The loop stops at the shorter list, which keeps the indexing in range after a mismatch.
        EXPECT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < c.warnings.size() && i < warnings.size(); ++i)
            EXPECT_THAT(warnings[i], HasSubstr(c.warnings[i]));
    }

    EXPECT_EQ(hardLevel, c.offered);
    EXPECT_EQ(isFixed, c.offered == -1 ? false : c.isFixed);
    EXPECT_EQ(Items(user.HardLevelList), c.hardListAfter);
    EXPECT_EQ(Items(user.HardEndlessLevelList), c.hardEndlessListAfter);

    const auto events = sink->Named("hard_level_unlock");
    if (c.offered == -1) {
        EXPECT_THAT(events, IsEmpty());
    } else {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(IntParam(*events[0], "HardLevel_ID"), c.offered);
        // The event reports the bag's 4 stars, not the star number that is compared with the
        // gates, which is 6 in the first case.
        EXPECT_EQ(IntParam(*events[0], "StarNum"), 4);
    }

    // What left the lists is gone for good.
    Restart();
    // Entries that stayed must come back as well, in the same order.
    EXPECT_EQ(Items(DB::User().HardLevelList), c.hardListAfter);
    EXPECT_EQ(Items(DB::User().HardEndlessLevelList), c.hardEndlessListAfter);
}

// With 6 stars the gates of 5 (3 stars) and 9 (6 stars) are both met: both leave the list, and 9,
// the newest, is offered. With 4 stars just level 5 leaves. A met entry leaves even when another
// level is offered in its place, as 5 does when 7 has just been reached or when endless level 2
// goes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HardLevelTest,
    testing::Values(
        HardCase{"BothSkippedGatesMetOffersTheNewest", 10, 10, 1, 6, {5, 9}, {}, 9, true, {}, {}},
        HardCase{"OnlyTheOlderGateMet", 10, 10, 1, 4, {5, 9}, {}, 5, true, {9}, {}},
        HardCase{"NoGateMet", 10, 10, 1, 2, {5, 9}, {}, -1, false, {5, 9}, {}},
        HardCase{"TheLevelJustReachedWithItsStars", 7, 6, 1, 8, {}, {}, 7, true, {}, {}},
        HardCase{"TheLevelJustReachedWithoutItsStars", 7, 6, 1, 7, {}, {}, -1, false, {}, {}},
        HardCase{"AReplayDoesNotOfferTheNewestLevel", 7, 7, 1, 8, {}, {}, -1, false, {}, {}},
        HardCase{"TheSkippedLevelOnceItsGateIsMet", 8, 8, 1, 8, {7}, {}, 7, true, {}, {}},
        HardCase{"TheReachedLevelGoesFirstButMetEntriesStillLeave", 7, 6, 1, 8, {5}, {}, 7, true, {}, {}},
        HardCase{"SkippedEndlessLevelsGoBeforeFixedOnes", 11, 3, 3, 12, {5}, {2}, 2, false, {}, {}},
        HardCase{"TheEndlessLevelJustReachedWithItsStars", 11, 3, 4, 12, {}, {}, 4, false, {}, {}},
        HardCase{"TheEndlessLevelJustReachedWithoutItsStars", 11, 3, 4, 11, {}, {4}, -1, false, {}, {4}},
        HardCase{"EntriesNamingNoLevelStay",
                 10,
                 10,
                 1,
                 100,
                 {42},
                 {0},
                 -1,
                 false,
                 {42},
                 {0},
                 {"skipped fixed level 42 is not in the level tables",
                  "skipped endless level 0 is not in the level tables"}},
        HardCase{"NothingSkipped", 10, 10, 1, 100, {}, {}, -1, false, {}, {}}),
    [](const testing::TestParamInfo<HardCase>& p) { return std::string(p.param.what); });

TEST_F(HardLevelTest, EveryMetEntryLeavesTheStoredListInOneCall) {
    User& user = DB::User();
    user.SetMaxLv(10);
    user.SetCurLv(10);
    // Six stars meet the gates of levels 5 and 9 but not the 8 stars of level 7, so the entry that
    // stays lies between two that leave.
    user.SetStarNumber(6);
    for (std::int32_t level : {5, 7, 9})
        user.HardLevelList.Add(level, true);

    std::int32_t hardLevel = 0;
    bool isFixed = false;
    levels().UpdateHardLevelInfo(hardLevel, isFixed);

    EXPECT_EQ(hardLevel, 9);
    EXPECT_TRUE(isFixed);
    // The newest level comes first, against the order in which the entries were added, and its
    // head is the level offered.
    EXPECT_THAT(levels().FixedHardList(), ElementsAre(9, 5));
    EXPECT_THAT(levels().EndlessHardList(), IsEmpty());
    EXPECT_EQ(*Stored("User.hardLevelList"), PrefValue(std::string("[7]")));

    // The lists are rebuilt by every call.
    levels().UpdateHardLevelInfo(hardLevel, isFixed);
    // Level 7 is still short of its gate and the current level equals the highest one, so the
    // second call finds nothing and must clear the earlier result.
    EXPECT_EQ(hardLevel, -1);
    EXPECT_THAT(levels().FixedHardList(), IsEmpty());
}

}  // namespace
}  // namespace quillo::test
