/*
 * Exercises a scheduler of delayed calls against a clock that moves only when told to, so due
 * times are exact and nothing sleeps. Add returns an id, Remove cancels by it, and nothing runs
 * until Update is called with the clock past the due time. The first group of tests records which
 * ids ran and in what order, including callbacks that add, cancel or throw in the middle of a
 * pass. The pool tests then check that entries are reused and let go of what their callbacks
 * captured.
 */
#include "timing/DelayCallBack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Clock.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A scheduler on its own manual clock, recording which ids ran.
class SchedulerTest : public testing::Test {
protected:
    // Schedules a call that records its own id.
    int AddSelfRecording(double delay) {
        // The id is known only once Add returns, so the callback holds a shared box that is filled
        // afterwards. That works because Add does not run the callback itself; it waits for
        // Update.
        auto id = std::make_shared<int>(0);
        *id = scheduler.Add(delay, [this, id] { ran.push_back(*id); });
        return *id;
    }

    // Declared before the scheduler, which is built on it and reads it at each later step, so the
    // clock also outlives the scheduler.
    platform::ManualClock clock;
    DelayCallBack scheduler{clock};
    std::vector<int> ran;
};

struct OrderCase {
    const char* name;
    std::vector<double> delays;  // scheduled in this order, all at the same instant
    // Ids, which count from 1 in the order of the delays above.
    std::vector<int> expectedOrder;
};

class SchedulerOrderTest : public SchedulerTest, public testing::WithParamInterface<OrderCase> {};

// Among equal due times the call added last runs first, so callers cannot rely on first come,
// first served.
TEST_P(SchedulerOrderTest, RunsSoonestFirstAndEqualDueTimesNewestFirst) {
    for (double delay : GetParam().delays)
        AddSelfRecording(delay);
    clock.Advance(10.0);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAreArray(GetParam().expectedOrder));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

// In EqualAmongOthers the ids 1 to 4 have delays 1, 2, 1 and 0.5: id 4 is soonest, then 3 before 1
// as the newer of the equal pair, then 2. A negative delay sorts ahead of zero, which puts id 2
// first in ZeroAndNegative.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerOrderTest,
                         testing::Values(OrderCase{"SameDelay", {1, 1, 1}, {3, 2, 1}},
                                         OrderCase{"Sorted", {3, 1, 2}, {2, 3, 1}},
                                         OrderCase{"EqualAmongOthers", {1, 2, 1, 0.5}, {4, 3, 1, 2}},
                                         OrderCase{"ZeroAndNegative", {0, -1, 0}, {2, 3, 1}},
                                         OrderCase{"EqualAtTheEnd", {1, 2, 2}, {1, 3, 2}}),
                         [](const auto& p) { return p.param.name; });

TEST_F(SchedulerTest, IdsStartAtOneAndCount) {
    EXPECT_EQ(AddSelfRecording(1), 1);
    EXPECT_EQ(AddSelfRecording(1), 2);
    EXPECT_EQ(AddSelfRecording(1), 3);
}

// Due means strictly earlier than the clock reading. With a comparison that let equality through,
// a zero delay would run within the same reading too, which the next test rules out.
TEST_F(SchedulerTest, ACallDueExactlyAtTheClockReadingWaitsForALaterReading) {
    AddSelfRecording(0.5);
    clock.Advance(0.5);  // now == due time, exactly (binary fractions)
    scheduler.Update();
    EXPECT_THAT(ran, IsEmpty());
    clock.Advance(1.0 / 64);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1));
}

TEST_F(SchedulerTest, AZeroDelayRunsOnTheNextLaterReadingNotAtOnce) {
    AddSelfRecording(0);
    scheduler.Update();  // same clock reading
    EXPECT_THAT(ran, IsEmpty());
    clock.Advance(1.0 / 60);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1));
}

TEST_F(SchedulerTest, OnlyDueCallsRunAndTheRestStayPending) {
    AddSelfRecording(1);
    AddSelfRecording(3);
    // Now at 2, between the due times 1 and 3.
    clock.Advance(2);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1));
    EXPECT_TRUE(scheduler.IsPending(2));
    clock.Advance(2);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1, 2));
}

struct CancelCase {
    const char* name;
    // Cancels something, given the ids of two calls a (delay 1) and b (delay 2) and a way to run them.
    void (*act)(DelayCallBack& s, platform::ManualClock& c, int a, int b);
    // Ids again: a is 1 and b is 2.
    std::vector<int> expectedRun;  // after the clock passes both due times
};

class SchedulerCancelTest : public SchedulerTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(SchedulerCancelTest, CancelsOnlyWhatIsPendingWithThatId) {
    int a = AddSelfRecording(1);
    int b = AddSelfRecording(2);
    GetParam().act(scheduler, clock, a, b);
    clock.Advance(10);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAreArray(GetParam().expectedRun));
}

// The lambdas capture nothing, since they must convert to the plain function pointer act; the
// scheduler, the clock and the ids therefore arrive as arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerCancelTest,
    testing::Values(
        CancelCase{
            "PendingCall", [](DelayCallBack& s, platform::ManualClock&, int a, int) { s.Remove(a); }, {2}},
        CancelCase{"Twice",
                   [](DelayCallBack& s, platform::ManualClock&, int a, int) {
                       s.Remove(a);
                       s.Remove(a);
                   },
                   {2}},
        CancelCase{"IdZero", [](DelayCallBack& s, platform::ManualClock&, int, int) { s.Remove(0); }, {1, 2}},
        CancelCase{
            "NeverIssued", [](DelayCallBack& s, platform::ManualClock&, int, int) { s.Remove(99); }, {1, 2}},
        CancelCase{
            "NegativeId", [](DelayCallBack& s, platform::ManualClock&, int, int) { s.Remove(-1); }, {1, 2}},
        // a has run: cancelling it again must not touch b.
        CancelCase{"AfterItRan",
                   [](DelayCallBack& s, platform::ManualClock& c, int a, int) {
                       // Past the due time of a but not of b, so only a has run when it is
                       // cancelled.
                       c.Advance(1.5);
                       s.Update();
                       s.Remove(a);
                   },
                   {1, 2}}),
    [](const auto& p) { return p.param.name; });

// Inside the pass the clock reads 2, so the new calls are due at 2 and at -3. Neither joins the
// running pass; the later one runs them by due time, 11 before 10.
TEST_F(SchedulerTest, ACallScheduledFromACallbackRunsInALaterPass) {
    scheduler.Add(1, [this] {
        ran.push_back(1);
        scheduler.Add(0, [this] { ran.push_back(10); });
        scheduler.Add(-5, [this] { ran.push_back(11); });  // already overdue, still not in this pass
    });
    clock.Advance(2);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1));
    clock.Advance(1.0 / 60);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1, 11, 10));
}

// If a pass picked up calls added during it, this one would never end, as the callback leaves a
// new overdue call behind each time.
TEST_F(SchedulerTest, ACallbackReschedulingItselfOverdueRunsOncePerPass) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        scheduler.Add(-1, again);
    };
    scheduler.Add(0, again);
    for (int frame = 0; frame < 3; ++frame) {
        clock.Advance(1.0 / 60);
        scheduler.Update();
    }
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, ACallbackCanCancelAnotherDueCallOfTheSamePass) {
    // Declared ahead and captured by reference, because the first callback is scheduled before the
    // id of the second call exists.
    int second = 0;
    scheduler.Add(1, [this, &second] {
        ran.push_back(1);
        scheduler.Remove(second);
    });
    second = scheduler.Add(1.5, [this] { ran.push_back(2); });
    AddSelfRecording(1.75);  // id 3
    clock.Advance(2);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1, 3));
}

// The entry is taken out before its callback runs, so a throwing call is not repeated. The second
// Update works at the same clock reading: the call with delay 3 was already due and had only been
// cut off.
TEST_F(SchedulerTest, AThrowingCallbackEndsThePassAndTheOthersRunNextTime) {
    AddSelfRecording(1);
    scheduler.Add(2, [] { throw std::runtime_error("boom"); });
    AddSelfRecording(3);
    clock.Advance(5);
    EXPECT_THROW(scheduler.Update(), std::runtime_error);
    EXPECT_THAT(ran, ElementsAre(1));
    EXPECT_EQ(scheduler.PendingCount(), 1u);  // the thrower was already removed
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1, 3));
}

TEST_F(SchedulerTest, AnEmptyCallbackIsScheduledAndRunsAsNothing) {
    int id = scheduler.Add(1, nullptr);
    EXPECT_EQ(id, 1);
    AddSelfRecording(2);
    clock.Advance(3);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(2));
}

// NaN compares false with every number, so it has no place in an order by due time. The refusal
// returns 0, logs one error and uses up no id: the next call still gets 1.
TEST_F(SchedulerTest, ADelayThatIsNotANumberIsRefusedAndBlocksNothing) {
    test::LogCapture log;
    EXPECT_EQ(scheduler.Add(std::numeric_limits<double>::quiet_NaN(), [this] { ran.push_back(-1); }), 0);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, platform::LogType::Error);
    AddSelfRecording(1);
    clock.Advance(2);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(1));
}

TEST_F(SchedulerTest, AnInfiniteDelayNeverRunsButHoldsNothingBack) {
    AddSelfRecording(std::numeric_limits<double>::infinity());
    AddSelfRecording(1);
    clock.Advance(1e9);
    scheduler.Update();
    EXPECT_THAT(ran, ElementsAre(2));
    EXPECT_EQ(scheduler.PendingCount(), 1u);
}

// Both ways an entry becomes free are covered: a hundred cancellations first, then a call that has
// run. One created entry serves them all.
TEST(SchedulerPoolTest, CancellingAndReschedulingReusesEntries) {
    platform::ManualClock clock;
    DelayCallBack scheduler(clock);
    int id = scheduler.Add(1, [] {});
    for (int i = 0; i < 100; ++i) {
        scheduler.Remove(id);
        id = scheduler.Add(1, [] {});
    }
    EXPECT_EQ(scheduler.pool().CreatedCount(), 1u);
    clock.Advance(2);
    scheduler.Update();
    scheduler.Add(1, [] {});
    EXPECT_EQ(scheduler.pool().CreatedCount(), 1u);
}

TEST(SchedulerPoolTest, SchedulersSharingAPoolIssueTheirOwnIds) {
    platform::ManualClock clock;
    auto pool = std::make_shared<ActionEventPool>();
    DelayCallBack first(clock, pool), second(clock, pool);
    std::vector<int> ran;
    EXPECT_EQ(first.Add(1, [&] { ran.push_back(1); }), 1);
    EXPECT_EQ(second.Add(1, [&] { ran.push_back(2); }), 1);
    // Id 1 of the second scheduler is not the first one's.
    second.Remove(1);
    clock.Advance(2);
    first.Update();
    second.Update();
    EXPECT_THAT(ran, ElementsAre(1));
    // Both calls were pending at once, so two entries were needed. One came back by cancellation
    // and the other by running.
    EXPECT_EQ(pool->CreatedCount(), 2u);
    EXPECT_EQ(pool->IdleCount(), 2u);
}

// An entry stays in the pool after use, so its callback has to be cleared; otherwise the captured
// objects would live until the entry was reused. A use count of 1 means only the local pointer is
// left.
TEST(SchedulerPoolTest, CancelledAndFinishedCallsReleaseWhatTheyCaptured) {
    platform::ManualClock clock;
    DelayCallBack scheduler(clock);
    auto cancelled = std::make_shared<int>(0);
    auto finished = std::make_shared<int>(0);
    int id = scheduler.Add(1, [cancelled] {});
    scheduler.Add(1, [finished] {});
    scheduler.Remove(id);
    clock.Advance(2);
    scheduler.Update();
    EXPECT_EQ(cancelled.use_count(), 1);
    EXPECT_EQ(finished.use_count(), 1);
}

// The pool outlives the scheduler here, so calls still pending at destruction must hand back their
// entries and drop their captures.
TEST(SchedulerPoolTest, DestroyingASchedulerReturnsItsPendingEntriesToTheSharedPool) {
    platform::ManualClock clock;
    auto pool = std::make_shared<ActionEventPool>();
    auto captured = std::make_shared<int>(0);
    {
        DelayCallBack scheduler(clock, pool);
        scheduler.Add(1, [captured] {});
        scheduler.Add(2, [captured] {});
    }
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_EQ(captured.use_count(), 1);
}

}  // namespace
}  // namespace quillo
