// Energy on a fixed clock: recovery over time, the timed and level-based unlimited states, the
// judgements before starting and restarting, changes with their events and analytics.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "RecordsFixture.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "support/LogCapture.h"
#include "timing/DateTimeExtend.h"

namespace quillo::test {
namespace {

using platform::PrefValue;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Drives EnergyMgr from a manual clock that starts at local noon on 1 May 2026, with a recovery
// cycle of 1800 seconds and a limit of 5 points. A test puts a count and timestamp texts into the
// Bag; reading the count through EnergyMgr then works out the elapsed cycles and writes the result
// back. Outcomes show up in the Bag, the preference store, the event lines of the bus log and the
// analytics sink. Timestamps are built relative to the clock, so the order of clock moves and
// LocalText() calls matters.
constexpr int kCycle = 1800;
constexpr int kLimit = 5;

class EnergyTest : public RecordsFixture {
protected:
    // The base constructor has already started a run and loaded its records, so the constants and
    // the clock are set on a live game.
    void SetUp() override {
        Configure();
        SetLocalNow(2026, 5, 1, 12, 0, 0);
    }
    // Kept apart from SetUp() so that a test can apply the constants again after Restart() has
    // begun a new run.
    void Configure() {
        base_const& c = base_const::Instance();
        c.EnergyRecoverCycle = kCycle;
        c.EnergyRecoverUpperLimit = kLimit;
        // Starting costs 1 and restarting costs 2, so a count of 1 tells the two judgements apart.
        c.StartLevelEnergyNum = 1;
        c.ResetLevelEnergyNum = 2;
        c.UnlimitedEnergyLv = 0;  // no level-based unlimited state
    }
    // Lines gather from this call on, in the order the events are raised. A test that wants its
    // own preparation left out calls this afterwards.
    void ListenToEnergy() {
        bus.ListenCounts("Update.Energy");
        bus.ListenItems();
        bus.ListenBare(std::string(EnergyMgr::EventUpdateUnlimitedEnergyChange));
    }

    // Gives the stored form of a moment relative to the clock, negative for the past: at 12:00:00
    // an offset of -400 gives 20260501115320. The clock is read at the call, so LocalText(0) after
    // AdvanceSeconds() means the new time.
    static std::string LocalText(std::int64_t secondsFromNow) {
        return DateTimeExtend::ToStringFull(
            DateTime::FromUnixMillisLocal(DateTimeExtend::Now().UnixMillis() + secondsFromNow * 1000));
    }

    EnergyMgr& energy() { return EnergyMgr::Instance(); }
    Bag& bag() { return DB::Bag(); }

    BusLog bus;
};

struct RecoveryCase {
    const char* what;
    int energy;
    // Age of the running period in seconds; a negative value puts its start in the future.
    std::int64_t startedAgo;
    int expected;
    // Age of the period start after the read. While the count stays below the limit only the paid
    // cycles are taken off, so 4000 becomes 4000 - 2 * 1800 = 400.
    std::optional<std::int64_t> periodAgoAfter;  // nothing: the period is cleared
    int toNext;                                  // -1: not asked (the widget does not ask when full)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const RecoveryCase& c, std::ostream* os) {
    *os << c.what;
}

class RecoveryTest : public EnergyTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryTest, AddsWholeCyclesUpToTheLimitAndCarriesTheRestOver) {
    const RecoveryCase& c = GetParam();
    bag().SetEnergy(c.energy);
    bag().SetEnergyAutoRecoveryTime(LocalText(-c.startedAgo));

    EXPECT_EQ(energy().GetEnergy(), c.expected);
    EXPECT_EQ(energy().GetEnergy(), c.expected);  // a second read adds nothing more
    if (c.periodAgoAfter) {
        EXPECT_EQ(bag().EnergyAutoRecoveryTime(), LocalText(-*c.periodAgoAfter));
    } else {
        EXPECT_EQ(bag().EnergyAutoRecoveryTime(), "");
        // A cleared period stays in the store as an empty text under its key.
        EXPECT_EQ(*Stored("Bag.energyAutoRecoveryTime"), PrefValue(std::string()));
    }
    if (c.toNext >= 0) {
        EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), c.toNext);
    }
    EXPECT_EQ(*Stored("Bag.energy"), PrefValue(int32_t{c.expected}));
}

// 4000 s pays two cycles and leaves 400 s, so the next point is 1400 s away. 20000 s would pay
// eleven points, but only the three missing ones are added. A start 600 s ahead pays nothing and
// makes the wait 1800 + 600 s. A count of 7 is not cut down to 5. The case names become test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryTest,
    testing::Values(RecoveryCase{"TwoCyclesAndARest", 2, 4000, 4, 400, 1400},
                    RecoveryCase{"MoreThanTheMissingPoints", 2, 20000, 5, std::nullopt, -1},
                    RecoveryCase{"ExactlyTheMissingPoints", 0, 5 * kCycle, 5, std::nullopt, -1},
                    RecoveryCase{"TheLastPoint", 4, kCycle, 5, std::nullopt, -1},
                    RecoveryCase{"NotAWholeCycleYet", 2, kCycle - 1, 2, kCycle - 1, 1},
                    RecoveryCase{"ClockSetBack", 2, -600, 2, -600, kCycle + 600},
                    RecoveryCase{"FullWithAStalePeriod", 5, 20000, 5, std::nullopt, -1},
                    RecoveryCase{"AboveTheLimit", 7, 20000, 7, std::nullopt, -1}),
    [](const testing::TestParamInfo<RecoveryCase>& p) { return std::string(p.param.what); });

TEST_F(EnergyTest, RecoveredPointsAreReportedAsATimeGain) {
    ListenToEnergy();
    bag().SetEnergy(2);
    bag().SetEnergyAutoRecoveryTime(LocalText(-4000));

    EXPECT_EQ(energy().GetEnergy(), 4);

    // Both points arrive as one change from 2 to 4, not as one event per point.
    EXPECT_THAT(bus.lines, ElementsAre("Update.Energy 2 4", "TrackUpdateItem Energy 2 4 Time"));
    const auto gains = sink->Named("Get_Energy");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(TextParam(*gains[0], "Type"), "Time");
    // "Num" marks EnergyCount as points; a grant of unlimited energy sends "Time" here and counts
    // seconds.
    EXPECT_EQ(TextParam(*gains[0], "EnergyType"), "Num");
    EXPECT_EQ(IntParam(*gains[0], "EnergyCount"), 2);
}

TEST_F(EnergyTest, APeriodStartsWhenTheTimeToTheNextPointIsFirstAsked) {
    bag().SetEnergy(2);
    AdvanceSeconds(10000);
    EXPECT_EQ(energy().GetEnergy(), 2);  // no period runs: no time accrues

    // This question has a side effect: with no period running it stores the current time as the
    // start.
    EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), kCycle);
    EXPECT_EQ(bag().EnergyAutoRecoveryTime(), LocalText(0));
    AdvanceSeconds(1000);
    EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), kCycle - 1000);
    // 1000 + 800 s completes the cycle exactly, so one point is paid and a full cycle lies ahead
    // again.
    AdvanceSeconds(800);
    EXPECT_EQ(energy().GetEnergy(), 3);
    EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), kCycle);
}

TEST_F(EnergyTest, TimeWithTheGameClosedCountsInFull) {
    bag().SetEnergy(1);
    // Called for its effect alone: it starts the period that the next run finds in the store.
    energy().GetToNextAutoRecoveryTime();
    Restart();
    Configure();
    // 5405 s is three cycles and 5 s: 1 + 3 points, with 5 s already counted towards the next one.
    AdvanceSeconds(3 * kCycle + 5);  // the game was closed meanwhile

    EXPECT_EQ(EnergyMgr::Instance().GetEnergy(), 4);
    EXPECT_EQ(EnergyMgr::Instance().GetToNextAutoRecoveryTime(), kCycle - 5);
}

TEST_F(EnergyTest, ARaisedLimitInTheBagLetsRecoveryGoFurther) {
    bag().SetEnergyAutoRecoveryUpLimit(8);
    EXPECT_EQ(energy().GetEnergyAutoRecoveryUpLimit(), 8);
    bag().SetEnergy(5);
    bag().SetEnergyAutoRecoveryTime(LocalText(-4000));
    // Two cycles take 5 to 7. The limit of 8 in the Bag goes before the constant 5, which would
    // have stopped recovery at once.
    EXPECT_EQ(energy().GetEnergy(), 7);
}

TEST_F(EnergyTest, ElapsedTimeIsRealTimeAcrossADaylightSavingChange) {
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    // 01:30 EST to 03:30 EDT on 8 March 2026 is one real hour.
    SetLocalNow(2026, 3, 8, 3, 30, 0);
    // The zone has to be in force before SetLocalNow(), which reads its arguments as local time in
    // that zone.
    bag().SetEnergy(2);
    bag().SetEnergyAutoRecoveryTime("20260308013000");

    // 3600 s is two cycles, so 2 becomes 4 and the period start moves to the present moment.
    // Subtracting the clock readings would give two hours, enough to reach the limit and clear the
    // period.
    EXPECT_EQ(energy().GetEnergy(), 4);
    EXPECT_EQ(bag().EnergyAutoRecoveryTime(), "20260308033000");
    EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), kCycle);
}

TEST_F(EnergyTest, AnUnreadablePeriodStartRestartsThePeriodInsteadOfStoppingRecovery) {
    LogCapture log;
    bag().SetEnergy(2);
    bag().SetEnergyAutoRecoveryTime("2026-05-01 noon");

    // The read that meets the bad text pays nothing but stores the current time as the new start,
    // so a later cycle counts.
    EXPECT_EQ(energy().GetEnergy(), 2);
    EXPECT_EQ(bag().EnergyAutoRecoveryTime(), LocalText(0));
    EXPECT_THAT(log.Texts(), Contains(HasSubstr("unreadable")));
    AdvanceSeconds(kCycle);
    EXPECT_EQ(energy().GetEnergy(), 3);
}

TEST_F(EnergyTest, FillingTheCountSomeOtherWayEndsTheRunningPeriod) {
    bag().SetEnergy(3);
    bag().SetEnergyAutoRecoveryTime(LocalText(-100));
    bag().Modify(PropID::Energy, 2, "PassLevel");  // a reward fills the count
    AdvanceSeconds(86400);

    // The return value is the count before the change, here 3 + 2. Had the old period survived,
    // its 48 whole cycles would give the point straight back.
    EXPECT_EQ(energy().ModifyEnergy(-1, true, "StartLevel"), 5);
    AdvanceSeconds(60);
    // The day-old period does not pay out: the point lost comes back one cycle after the period starts.
    EXPECT_EQ(energy().GetEnergy(), 4);
    EXPECT_EQ(energy().GetToNextAutoRecoveryTime(), kCycle);
}

TEST_F(EnergyTest, DeductionsTakePointsDownToZeroAndAreReported) {
    ListenToEnergy();
    bag().SetEnergy(3);

    EXPECT_EQ(energy().ModifyEnergy(-1, true, "StartLevel"), 3);
    // Taking 5 from 2 stops at 0. Passing false leaves out Update.Energy, while TrackUpdateItem
    // and the analytics event still go out.
    EXPECT_EQ(energy().ModifyEnergy(-5, false, "ResetLevel"), 2);

    EXPECT_EQ(bag().Energy(), 0);
    EXPECT_THAT(bus.lines, ElementsAre("Update.Energy 3 2", "TrackUpdateItem Energy 3 2 StartLevel",
                                       "TrackUpdateItem Energy 2 0 ResetLevel"));
    const auto deductions = sink->Named("Deduct_Energy");
    ASSERT_EQ(deductions.size(), 2u);
    EXPECT_EQ(IntParam(*deductions[0], "Remaining_Energy"), 2);
    EXPECT_EQ(IntParam(*deductions[0], "DeductNum"), -1);
    EXPECT_EQ(TextParam(*deductions[0], "DeductType"), "StartLevel");
    EXPECT_EQ(IntParam(*deductions[1], "Remaining_Energy"), 0);
    // The requested amount is reported, not the 2 points really taken.
    EXPECT_EQ(IntParam(*deductions[1], "DeductNum"), -5);
    EXPECT_TRUE(sink->Named("Get_Energy").empty());
}

TEST_F(EnergyTest, BuyingAboveTheLimitRaisesTheCountAndKeepsThePeriodCleared) {
    bag().SetEnergy(5);
    // The limit binds recovery only; an explicit gain may go past it, here to 10.
    EXPECT_EQ(energy().ModifyEnergy(5, true, "Gold"), 5);
    EXPECT_EQ(bag().Energy(), 10);
    EXPECT_EQ(bag().EnergyAutoRecoveryTime(), "");
    const auto gains = sink->Named("Get_Energy");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(TextParam(*gains[0], "Type"), "Gold");
    EXPECT_EQ(TextParam(*gains[0], "EnergyType"), "Num");
    EXPECT_EQ(IntParam(*gains[0], "EnergyCount"), 5);

    // Reaching the limit ends a running period.
    bag().SetEnergy(3);
    bag().SetEnergyAutoRecoveryTime(LocalText(-100));
    energy().ModifyEnergy(5, true, "Ads");
    EXPECT_EQ(bag().Energy(), 8);
    EXPECT_EQ(bag().EnergyAutoRecoveryTime(), "");
}

TEST_F(EnergyTest, GrantingUnlimitedEnergyExtendsARunningPeriod) {
    bag().SetEnergy(kLimit);
    bag().SetUnlimitedEnergy(LocalText(600));
    ASSERT_EQ(energy().GetUnlimitedEnergy(), 600);

    // The seconds are added to the stored end, so 600 + 1800 leaves 2400.
    energy().ModifyUnlimitedEnergy(30 * 60, "PassLevel");

    EXPECT_EQ(energy().GetUnlimitedEnergy(), 40 * 60);
    EXPECT_EQ(*Stored("Bag.unlimitedEnergy"), PrefValue(LocalText(40 * 60)));
    AdvanceSeconds(40 * 60 - 1);
    EXPECT_TRUE(energy().JudgeUnlimitedEnergyState());
    EXPECT_EQ(energy().GetUnlimitedEnergy(), 1);
}

TEST_F(EnergyTest, GrantingUnlimitedEnergyFirstFillsTheCountWithoutAnUpdateEvent) {
    ListenToEnergy();
    bag().SetEnergy(1);

    energy().ModifyUnlimitedEnergy(1800, "Ads");

    EXPECT_EQ(bag().Energy(), kLimit);
    // Filling the count from 1 to 5 raises neither Update.Energy nor TrackUpdateItem, and
    // analytics reports the granted seconds without the four points.
    EXPECT_THAT(bus.lines, ElementsAre("EventUpdateUnlimitedEnergyChange"));
    const auto gains = sink->Named("Get_Energy");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(TextParam(*gains[0], "Type"), "Ads");
    EXPECT_EQ(TextParam(*gains[0], "EnergyType"), "Time");
    EXPECT_EQ(IntParam(*gains[0], "EnergyCount"), 1800);
}

TEST_F(EnergyTest, AnEndedPeriodIsClearedAndANewGrantStartsFromNow) {
    bag().SetEnergy(kLimit);
    bag().SetUnlimitedEnergy(LocalText(-100));

    EXPECT_EQ(energy().GetUnlimitedEnergy(), 0);
    EXPECT_EQ(bag().UnlimitedEnergy(), "");
    EXPECT_FALSE(energy().JudgeUnlimitedEnergyState());

    bag().SetUnlimitedEnergy("soon");  // unreadable: read as now, so ended
    EXPECT_EQ(energy().GetUnlimitedEnergy(), 0);
    EXPECT_EQ(bag().UnlimitedEnergy(), "");

    bag().SetUnlimitedEnergy(LocalText(-100));
    // The grant meets an end 100 s in the past and counts from now. Adding 60 s to the old end
    // would give a period that is already over.
    energy().ModifyUnlimitedEnergy(60, "GM");
    EXPECT_EQ(energy().GetUnlimitedEnergy(), 60);
}

TEST_F(EnergyTest, StartingALevelDuringATimedPeriodCostsNothing) {
    bag().SetEnergy(0);
    energy().ModifyUnlimitedEnergy(600, "Ads");
    // Listening and clearing come after the grant so that its own events do not show up below.
    ListenToEnergy();
    sink->events.clear();

    EXPECT_TRUE(energy().JudgeHaveEnergy());
    EXPECT_EQ(energy().ModifyEnergy(-1, true, "StartLevel"), kLimit);

    EXPECT_EQ(bag().Energy(), kLimit);
    EXPECT_THAT(bus.lines, IsEmpty());
    const auto deductions = sink->Named("Deduct_Energy");
    ASSERT_EQ(deductions.size(), 1u);
    // During an unlimited state DeductNum carries 10000 in place of the requested -1, and the
    // remaining count is unchanged.
    EXPECT_EQ(IntParam(*deductions[0], "DeductNum"), 10000);
    EXPECT_EQ(TextParam(*deductions[0], "DeductType"), "StartLevel");
    EXPECT_EQ(IntParam(*deductions[0], "Remaining_Energy"), kLimit);
}

TEST_F(EnergyTest, NoPointsAreRecoveredDuringATimedPeriod) {
    bag().SetEnergy(2);
    bag().SetEnergyAutoRecoveryTime(LocalText(-4000));
    bag().SetUnlimitedEnergy(LocalText(600));
    EXPECT_EQ(energy().GetEnergy(), 2);
    // One second past the end of the timed period, 4601 s of recovery have built up: two whole
    // cycles, paid at this read.
    AdvanceSeconds(601);
    EXPECT_EQ(energy().GetEnergy(), 4);  // the period ran on meanwhile
}

struct JudgeCase {
    const char* what;
    // A positive value gives unlimited energy while maxLv is below it, 0 switches the state off,
    // and -1 grants it even at level 200.
    int unlimitedEnergyLv;
    int maxLv;
    int energy;
    bool configuredUnlimited;
    bool haveEnergy;  // to start a level (1 point)
    bool haveInGame;  // to restart one (2 points)
};
void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.what;
}

class JudgeTest : public EnergyTest, public testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, DecidesWhetherALevelMayStartOrRestart) {
    const JudgeCase& c = GetParam();
    base_const::Instance().UnlimitedEnergyLv = c.unlimitedEnergyLv;
    DB::User().SetMaxLv(c.maxLv);
    bag().SetEnergy(c.energy);
    EXPECT_EQ(energy().JudgeConfiguredUnlimitedEnergy(), c.configuredUnlimited);
    // No timed period is set here, so the general state must follow the configured one.
    EXPECT_EQ(energy().JudgeUnlimitedEnergyState(), c.configuredUnlimited);
    EXPECT_EQ(energy().JudgeHaveEnergy(), c.haveEnergy);
    EXPECT_EQ(energy().JudgeHaveEnergyInGame(), c.haveInGame);
}

// The level bound is exclusive: with 6 configured, level 5 is unlimited and level 6 is not. The
// last three cases have no unlimited state and compare the count with the costs 1 and 2.
INSTANTIATE_TEST_SUITE_P(Cases, JudgeTest,
                         testing::Values(JudgeCase{"BelowTheUnlimitedLevel", 6, 5, 0, true, true, true},
                                         JudgeCase{"AtTheUnlimitedLevel", 6, 6, 0, false, false, false},
                                         JudgeCase{"AlwaysUnlimited", -1, 200, 0, true, true, true},
                                         JudgeCase{"OnePoint", 0, 1, 1, false, true, false},
                                         JudgeCase{"TwoPoints", 0, 1, 2, false, true, true},
                                         JudgeCase{"NoPoints", 0, 1, 0, false, false, false}),
                         [](const testing::TestParamInfo<JudgeCase>& p) {
                             return std::string(p.param.what);
                         });

TEST_F(EnergyTest, ALevelBasedUnlimitedStateIgnoresDeductions) {
    base_const::Instance().UnlimitedEnergyLv = 6;
    DB::User().SetMaxLv(2);
    bag().SetEnergy(0);
    // The count stays at 0: this state waives the cost but does not fill the count as a timed
    // grant does.
    EXPECT_EQ(energy().ModifyEnergy(-1, true, "StartLevel"), 0);
    EXPECT_EQ(bag().Energy(), 0);
    ASSERT_EQ(sink->Named("Deduct_Energy").size(), 1u);
    EXPECT_EQ(IntParam(*sink->Named("Deduct_Energy")[0], "DeductNum"), 10000);
}

class FailingSink final : public IAnalyticsSink {
public:
    void Send(const AnalyticsEvent&) override { throw std::runtime_error("sink offline"); }
};

TEST_F(EnergyTest, AnalyticsThatFailOrAreMissingDoNotStopTheChange) {
    LogCapture log;
    ListenToEnergy();
    AnalyticsSeam::SetSink(std::make_shared<FailingSink>());
    bag().SetEnergy(kLimit);

    // The exception from the sink ends up in the log, while the period and its event still take
    // effect.
    energy().ModifyUnlimitedEnergy(600, "Ads");
    EXPECT_EQ(energy().GetUnlimitedEnergy(), 600);
    EXPECT_THAT(bus.lines, ElementsAre("EventUpdateUnlimitedEnergyChange"));
    EXPECT_THAT(log.Texts(), Contains(HasSubstr("Get_Energy failed: sink offline")));

    AnalyticsSeam::SetSink(nullptr);
    // The timed period has to end first, or the deduction below would cost nothing.
    bag().SetUnlimitedEnergy("");
    EXPECT_EQ(energy().ModifyEnergy(-2, true, "ResetLevel"), kLimit);
    EXPECT_EQ(bag().Energy(), kLimit - 2);
}

}  // namespace
}  // namespace quillo::test
