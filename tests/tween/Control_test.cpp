/*
 * Covers how tweens and sequences end, what callbacks may do to them during an update, and how the
 * manager's capacity grows. Each test makes tweens on local variables, moves time on with Step or
 * Run, and reads the variables, the callback counters and the logged warnings. Killing leaves a
 * value where it is, while completing moves it to its end first. The manager writes through the
 * addresses it is given, so the targets must outlive their tweens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace quillo::platform::testing {
namespace {

using KillTest = TweenFixture;

TEST_F(KillTest, KillAndCompleteByIdTargetOrHandle) {
    enum class By { NumberId, TextId, Target, Handle };
    const By ways[] = {By::NumberId, By::TextId, By::Target, By::Handle};
    for (By by : ways) {
        for (bool complete : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(by) << " complete " << complete);
            float value = 0.0f, bystander = 0.0f;
            int completed = 0, killed = 0;
            // Set in the Target and Handle passes as well, where it serves only for the IsTweening
            // checks.
            const TweenId id = by == By::NumberId ? TweenId(7) : TweenId("Panel");
            Tween t = tweens.To(&value, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetId(id)
                          .OnComplete([&] { ++completed; })
                          .OnKill([&] { ++killed; });
            // Its id is of the same kind but has another value, so ending the first tween by id
            // must leave this one alone.
            tweens.To(&bystander, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetId(by == By::NumberId ? TweenId(8) : TweenId("Other"));
            Step(0.25f);
            EXPECT_TRUE(tweens.IsTweening(id));
            EXPECT_TRUE(tweens.IsTargetTweening(&value));

            // Starts at 1 because the Handle branch takes no count from Kill; the check below then
            // holds trivially for that branch.
            int ended = 1;
            switch (by) {
                case By::NumberId:
                case By::TextId:
                    ended = complete ? tweens.Complete(id) : tweens.Kill(id);
                    break;
                case By::Target:
                    ended = complete ? tweens.CompleteTarget(&value) : tweens.KillTarget(&value);
                    break;
                case By::Handle:
                    t.Kill(complete);
                    break;
            }
            EXPECT_EQ(ended, 1);
            // Complete jumps to the end and fires OnComplete; Kill leaves the value where it was.
            EXPECT_FLOAT_EQ(value, complete ? 1.0f : 0.25f);
            EXPECT_EQ(completed, complete ? 1 : 0);
            EXPECT_EQ(killed, 1);
            EXPECT_FALSE(t.IsActive());
            EXPECT_FALSE(tweens.IsTweening(id));
            EXPECT_FALSE(tweens.IsTargetTweening(&value));

            // Another step shows that the ended tween no longer writes, while the bystander
            // reaches 0.5.
            Step(0.25f);
            EXPECT_FLOAT_EQ(value, complete ? 1.0f : 0.25f);
            EXPECT_FLOAT_EQ(bystander, 0.5f);  // the other tween runs on
            EXPECT_EQ(killed, 1);
            // The bystander is still running and its variable ends with this pass of the loop, so
            // its tween has to go first.
            tweens.KillAll();
        }
    }
}

// The number 5 and the text "5" are different ids. The second tween has neither id nor target, and
// an empty id or null target must not be taken as a match for it.
TEST_F(KillTest, IdsOfDifferentKindsAndEmptyKeysMatchNothingElse) {
    float value = 0.0f, anonymous = 0.0f;
    tweens.To(&value, 1.0f, 1.0f).SetId(5);
    tweens.To([&] { return anonymous; }, [&](float v) { anonymous = v; }, 1.0f, 1.0f);
    EXPECT_EQ(tweens.Kill("5"), 0);
    EXPECT_EQ(tweens.Kill(TweenId()), 0);
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    EXPECT_FALSE(tweens.IsTweening(TweenId()));
    EXPECT_FALSE(tweens.IsTargetTweening(nullptr));
    EXPECT_EQ(tweens.ActiveTweens(), 2);
    EXPECT_EQ(tweens.Kill(5), 1);
    EXPECT_EQ(tweens.KillAll(), 1);
}

TEST_F(KillTest, EveryTweenOnATargetEndsTogether) {
    glm::vec3 scale(1.0f);
    float other = 0.0f;
    tweens.BlendableBy(&scale, glm::vec3(0.1f), 0.1f).SetId("ButtonClickBlendableScale_Down");
    tweens.BlendableBy(&scale, glm::vec3(-0.1f), 0.1f).SetId("ButtonClickBlendableScale_Up");
    // Animates another variable but is filed under scale, so the key set here and not the written
    // address decides what KillTarget ends.
    tweens.To(&other, 1.0f, 1.0f).SetTarget(&scale);
    Step(0.05f);
    EXPECT_EQ(tweens.KillTarget(&scale), 3);
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

// A scene object that goes away kills its tweens by its target key first; one inside a sequence
// stops writing while the rest of the sequence goes on.
TEST_F(KillTest, KillTargetReachesIntoSequencesSoTheTargetCanGo) {
    // On the heap, so that the target can really be freed while the sequence is still running.
    auto doomed = std::make_unique<float>(0.0f);
    float* const key = doomed.get();
    float other = 0.0f;
    int callbacks = 0, completed = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(key, 1.0f, 1.0f))
        .Join(tweens.To(&other, 1.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .OnComplete([&] { ++completed; });
    Step(0.25f);
    EXPECT_TRUE(tweens.IsTargetTweening(key));
    // Only the child with this key ends. The sequence keeps its length, so the joined tween, the
    // callback and the completion still follow.
    EXPECT_EQ(tweens.KillTarget(key), 1);
    EXPECT_FALSE(tweens.IsTargetTweening(key));
    doomed.reset();  // a write after this is a use after free (the sanitizer build catches it)
    Run(4, 0.25f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completed, 1);
}

// Half a second in, the tween is still within its two-second delay and has not started. Completing
// it runs the start step too, so OnStart fires once and the colour lands on its end value.
TEST_F(KillTest, CompleteDuringTheDelayStillLandsOnTheEnd) {
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
    int started = 0;
    tweens.To(&colour, glm::vec4(1.0f), 0.3f).SetDelay(2.0f).SetId("Fade").OnStart([&] { ++started; });
    Step(0.5f);
    EXPECT_EQ(tweens.Complete("Fade"), 1);
    EXPECT_EQ(colour, glm::vec4(1.0f));
    EXPECT_EQ(started, 1);
}

TEST_F(KillTest, LinkedTweenEndsSilentlyWhenItsOwnerGoes) {
    auto owner = std::make_shared<int>(0);
    float value = 0.0f, sequenced = 0.0f;
    int callbacks = 0;
    Tween t = tweens.To(&value, 1.0f, 1.0f)
                  .SetLink(std::weak_ptr<const void>(owner))
                  .OnUpdate([&] { ++callbacks; })
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    int sequenceDone = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(&sequenced, 1.0f, 0.5f).SetLink(std::weak_ptr<const void>(owner))).OnComplete([&] {
        ++sequenceDone;
    });
    Step(0.25f);
    // OnUpdate has already fired in the step above; counting from zero leaves only what happens
    // after the owner is gone.
    callbacks = 0;
    const float held = value, heldInSequence = sequenced;
    // This was the only owning pointer, so the weak links expire now. Both linked tweens stop
    // where they are, without even OnKill.
    owner.reset();
    Run(8, 0.25f);
    EXPECT_EQ(value, held);
    EXPECT_EQ(sequenced, heldInSequence);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(sequenceDone, 1);  // the sequence itself was not linked
}

TEST_F(KillTest, HandlesOutliveTheirManager) {
    float value = 0.0f;
    int killed = 0;
    // A manager of its own, because this one has to be destroyed before the handles.
    auto manager = std::make_unique<TweenManager>();
    Tween t = manager->To(&value, 1.0f, 1.0f).OnKill([&] { ++killed; });
    Sequence s = manager->CreateSequence();
    manager->Update(0.5f, 0.5f);
    manager.reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    // Calls on handles without a manager do nothing, including adding to the dead sequence.
    t.Kill(true);
    s.Append(t).AppendCallback([] {});
    EXPECT_EQ(killed, 0);  // no callbacks while the manager goes away
}

// ---- callbacks that change the tweens while they run ----

using ReentryTest = TweenFixture;

// The first tween ends on the second step and creates its successor inside that update. The
// successor does not take part until the next update, so the value still reads 1 and HasStarted is
// false.
TEST_F(ReentryTest, TweenMadeInACallbackStartsOnTheNextUpdate) {
    float value = 0.0f;
    Tween second;
    tweens.To(&value, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = tweens.To(&value, 0.0f, 0.5f).SetEase(Ease::Linear);
    });
    Run(2, 0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(second.HasStarted());
    Run(2, 0.25f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(ReentryTest, CallbacksMayEndTheirOwnTweenOrEverything) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int killed = 0, completed = 0;
    // Declared before it is assigned, because the callback captures it by reference and kills it
    // through this handle.
    Tween self;
    self = tweens.To(&a, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnKill([&] { ++killed; });
    // Completes everything from inside an update, including the tween whose callback is running
    // and the one created after it. Each must still end only once.
    tweens.To(&b, 1.0f, 1.0f).OnUpdate([&] { tweens.KillAll(true); });
    tweens.To(&c, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    Step(0.25f);
    EXPECT_EQ(killed, 1);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveTweens(), 0);
    Step(0.25f);
}

// Killing the sequence from its first callback skips the second callback and keeps the child from
// running, so a stays 0. The child's OnKill comes before that of the sequence.
TEST_F(ReentryTest, SequenceKilledByItsOwnCallbackRunsNothingAfterIt) {
    float a = 0.0f;
    std::vector<std::string> events;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] {
         events.push_back("first");
         s.Kill();
     })
        .AppendCallback([&] { events.push_back("second"); })
        .Append(tweens.To(&a, 1.0f, 1.0f).OnKill([&] { events.push_back("child killed"); }))
        .OnKill([&] { events.push_back("killed"); });
    Run(8, 0.25f);
    const std::vector<std::string> expected = {"first", "child killed", "killed"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a, 0.0f);
}

// The nested call would carry the one-second tween past its end. It is dropped with a warning, and
// the outer step alone counts.
TEST_F(ReentryTest, UpdateFromInsideACallbackIsIgnored) {
    float value = 0.0f;
    tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { tweens.Update(10.0f, 10.0f); });
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(Count(LogType::Warning), 1);
}

// An update inside another is refused with a warning, so the mark that one is running must be
// cleared even when a callback throws. The absence of warnings afterwards shows that it was.
TEST_F(ReentryTest, ThrowingCallbackLeavesTheManagerUsable) {
    float value = 0.0f, other = 0.0f;
    tweens.To(&value, 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(Step(0.25f), std::runtime_error);
    tweens.To(&other, 1.0f, 0.25f);
    Run(2, 0.25f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(Count(LogType::Warning), 0);
}

// ---- capacity ----

using CapacityTest = TweenFixture;

TEST_F(CapacityTest, GoingBeyondTheCapacityGrowsItWithAWarningAndRefusesNothing) {
    EXPECT_EQ(tweens.TweenCapacity(), 500);
    EXPECT_EQ(tweens.SequenceCapacity(), 50);
    // Sized up front: the tweens hold addresses of the elements, which growing the vector could
    // move.
    std::vector<float> values(1001, 0.0f);
    for (int i = 0; i < 500; ++i)
        tweens.To(&values[i], 1.0f, 1.0f);
    EXPECT_EQ(Count(LogType::Warning), 0);
    // The 501st tween exceeds the capacity, which doubles to 1000 with one warning. The next
    // warning comes only with the 1001st, which takes it to 2000.
    tweens.To(&values[500], 1.0f, 1.0f);
    ASSERT_EQ(Count(LogType::Warning), 1);
    EXPECT_NE(logs[0].text.find("501 tweens"), std::string::npos) << logs[0].text;
    EXPECT_NE(logs[0].text.find("capacity of 500"), std::string::npos) << logs[0].text;
    EXPECT_NE(logs[0].text.find("grows to 1000"), std::string::npos) << logs[0].text;
    EXPECT_EQ(tweens.TweenCapacity(), 1000);
    for (int i = 501; i < 1000; ++i)
        tweens.To(&values[i], 1.0f, 1.0f);
    EXPECT_EQ(Count(LogType::Warning), 1);
    tweens.To(&values[1000], 1.0f, 1.0f);
    EXPECT_EQ(Count(LogType::Warning), 2);
    EXPECT_EQ(tweens.ActiveTweens(), 1001);

    Step(0.5f);
    for (float v : values)
        ASSERT_GT(v, 0.0f);  // every one of them runs
    Step(0.5f);
    EXPECT_EQ(tweens.ActiveTweens(), 0);
    EXPECT_EQ(tweens.TweenCapacity(), 2000);  // the capacity stays grown
}

// The third sequence exceeds the limit of 2, which doubles to 4. The three tweens inside count
// against their own limit of 4 and cause no warning.
TEST_F(CapacityTest, SequencesHaveTheirOwnCapacityAndTheirTweensCountAsTweens) {
    tweens.SetCapacity(4, 2);
    float v[3] = {};
    for (int i = 0; i < 3; ++i)
        tweens.CreateSequence().Append(tweens.To(&v[i], 1.0f, 1.0f));
    EXPECT_EQ(tweens.ActiveSequences(), 3);
    EXPECT_EQ(tweens.ActiveTweens(), 3);
    ASSERT_EQ(Count(LogType::Warning), 1);
    EXPECT_NE(logs[0].text.find("3 sequences"), std::string::npos) << logs[0].text;
    EXPECT_EQ(tweens.SequenceCapacity(), 4);
    EXPECT_EQ(tweens.TweenCapacity(), 4);
    Run(2, 0.5f);
    EXPECT_EQ(v[0] + v[1] + v[2], 3.0f);
}

}  // namespace
}  // namespace quillo::platform::testing
