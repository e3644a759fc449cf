/*
 * Checks the layer that ties delayed calls to the frame loop of a running context. Scheduling a
 * call brings a persistent scene object into being, and its behaviour updates the schedulers once
 * per frame, the default one first. The tests step the runtime and watch when calls run, and what
 * happens to them when the driver is disabled, the scene is unloaded or cleared, or a callback
 * throws.
 */
#include "timing/TimeManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {
using testing::ElementsAre;
using testing::IsEmpty;

class TimeManagerTest : public test::ContextFixture {
protected:
    // Looked up afresh on each use, since clearing the scene removes the object; null while there
    // is none.
    platform::SceneObject* DriverObject() { return runtime().scene().Find("TimeManager"); }
    std::vector<std::string> log;
};

TEST_F(TimeManagerTest, TheFirstCallCreatesOnePersistentDriverObject) {
    EXPECT_EQ(DriverObject(), nullptr);
    TimeManager::SetupInvoke(1, [] {});
    TimeManager::SetupInvoke(2, [] {});
    platform::SceneObject* object = DriverObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(runtime().scene().IsPersistent(object));
    EXPECT_NE(object->GetComponent<TimeManager::TimeBehaviour>(), nullptr);
    // Counted over the roots, because a lookup by name returns one object and would not reveal a
    // second.
    int drivers = 0;
    for (size_t i = 0; i < runtime().scene().RootCount(); ++i)
        if (runtime().scene().Root(i)->name() == "TimeManager") ++drivers;
    EXPECT_EQ(drivers, 1);
}

// Steps are hung into the phases on either side, so the log shows the call falling between
// Contacts and Late.
TEST_F(TimeManagerTest, CallsRunInTheDelayedCallsPhaseOfTheFrame) {
    auto& loop = runtime().frameLoop();
    loop.AddStep(platform::FramePhase::Contacts, "before",
                 [this](const auto&) { log.push_back("contacts"); });
    loop.AddStep(platform::FramePhase::Late, "after", [this](const auto&) { log.push_back("late"); });
    TimeManager::SetupInvoke(0, [this] { log.push_back("call"); });
    runtime().Step();
    EXPECT_THAT(log, ElementsAre("contacts", "call", "late"));
}

TEST_F(TimeManagerTest, CallsRunOnRealTimeWhateverTheTimeScale) {
    bool ran = false;
    TimeManager::SetupInvoke(0.5, [&] { ran = true; });
    // Scaled time stands still from here on, yet the call becomes due after half a second of real
    // time.
    runtime().frameLoop().SetTimeScale(0.0f);
    runtime().RunFor(0.49);
    EXPECT_FALSE(ran);
    runtime().RunFor(0.05);
    EXPECT_TRUE(ran);
}

TEST_F(TimeManagerTest, CancelInvokeStopsACallOfTheDefaultScheduler) {
    bool ran = false;
    int id = TimeManager::SetupInvoke(0.1, [&] { ran = true; });
    TimeManager::CancelInvoke(id);
    TimeManager::CancelInvoke(0);
    runtime().RunFor(1);
    EXPECT_FALSE(ran);
}

TEST_F(TimeManagerTest, EachSchedulerIssuesIdsFromOneAndCancelsOnlyItsOwn) {
    DelayCallBack& other = TimeManager::NewDelayCallback();
    EXPECT_EQ(TimeManager::SetupInvoke(0.1, [this] { log.push_back("default"); }), 1);
    EXPECT_EQ(other.Add(0.1, [this] { log.push_back("other"); }), 1);
    TimeManager::CancelInvoke(1);  // the default scheduler's call, not the other one's
    runtime().RunFor(0.5);
    EXPECT_THAT(log, ElementsAre("other"));
}

// Scheduled in reverse on the same clock reading, so the result reflects the order of the
// schedulers and not of the calls. The default one leads although it is used last.
TEST_F(TimeManagerTest, SchedulersRunInCreationOrder) {
    DelayCallBack& second = TimeManager::NewDelayCallback();
    DelayCallBack& third = TimeManager::NewDelayCallback();
    third.Add(0, [this] { log.push_back("third"); });
    second.Add(0, [this] { log.push_back("second"); });
    TimeManager::SetupInvoke(0, [this] { log.push_back("default"); });
    runtime().Step();
    EXPECT_THAT(log, ElementsAre("default", "second", "third"));
}

TEST_F(TimeManagerTest, AThrowingCallbackStopsTheFramesPassAndReachesTheFrameLoop) {
    DelayCallBack& other = TimeManager::NewDelayCallback();
    TimeManager::SetupInvoke(0.25, [this] { log.push_back("first"); });
    TimeManager::SetupInvoke(0.5, [] { throw std::runtime_error("callback failed"); });
    TimeManager::SetupInvoke(0.75, [this] { log.push_back("after in default"); });
    other.Add(0.25, [this] { log.push_back("other scheduler"); });
    // Makes all four calls due at once, so they fall into a single frame.
    runtime().manualClock()->Advance(1.0);
    EXPECT_THROW(runtime().Step(), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("first"));
    // The exception cut off the rest of the default scheduler and the whole of the other one.
    // Their calls stayed pending, and the next frame catches up on both.
    runtime().Step();
    EXPECT_THAT(log, ElementsAre("first", "after in default", "other scheduler"));
}

TEST_F(TimeManagerTest, PendingCallsSurviveAScreenSwitch) {
    bool ran = false;
    TimeManager::SetupInvoke(0.5, [&] { ran = true; });
    runtime().scene().CreateObject("ScreenRoot");
    runtime().scene().UnloadScene();
    EXPECT_NE(DriverObject(), nullptr);
    runtime().RunFor(1);
    EXPECT_TRUE(ran);
}

// Disabling delays calls and does not drop them: the overdue one runs on the first frame after
// enabling.
TEST_F(TimeManagerTest, ADisabledDriverRunsNothingUntilEnabledAgain) {
    bool ran = false;
    TimeManager::SetupInvoke(0.1, [&] { ran = true; });
    TimeManager::Driver().SetEnabled(false);
    runtime().RunFor(1);
    EXPECT_FALSE(ran);
    TimeManager::Driver().SetEnabled(true);
    runtime().Step();
    EXPECT_TRUE(ran);
}

// Clear removes even the persistent driver, but the schedulers are not part of the scene, so the
// reference stays usable.
TEST_F(TimeManagerTest, ClearingTheWholeSceneKeepsSchedulersAndTheNextCallBringsTheDriverBack) {
    DelayCallBack& kept = TimeManager::NewDelayCallback();
    std::vector<std::string> ran;
    kept.Add(0.5, [&] { ran.push_back("kept"); });
    runtime().scene().Clear();
    ASSERT_EQ(DriverObject(), nullptr);
    runtime().RunFor(1);
    EXPECT_THAT(ran, IsEmpty());  // nothing drives the schedulers without the object
    TimeManager::SetupInvoke(0, [&] { ran.push_back("default"); });
    EXPECT_NE(DriverObject(), nullptr);
    runtime().Step();
    // The kept call was due long before, but due times order calls only within one scheduler, and
    // the default one goes first.
    EXPECT_THAT(ran, ElementsAre("default", "kept"));
}

// The ids begin at 1 again in the second round, so no scheduler state carries over. Each context
// is destroyed with two calls still pending.
TEST(TimeManagerContextTest, EveryContextStartsFresh) {
    for (int round = 0; round < 2; ++round) {
        GameContext context(platform::Runtime::CreateHeadless());
        EXPECT_EQ(TimeManager::SetupInvoke(1, [] {}), 1);
        // Pending calls go with the context.
        EXPECT_EQ(TimeManager::SetupInvoke(2, [] {}), 2);
    }
}

}  // namespace
}  // namespace quillo
