/*
 * Exercises single tweens as a caller uses them: start a value moving, chain settings on the
 * returned handle, step the manager and read the value back. The tests go from the basic life of a
 * tween (delay, start, update, completion, kill) and its inert handle to the choice of clock,
 * blendable changes that add up, loops and counters. Time passes only through Update, reached
 * mostly by the fixture's Run and Step, so expected values can be worked out by hand. EXPECT_EQ on
 * a final value is deliberate: a finished tween has to land exactly, while values on the way allow
 * for rounding.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace quillo::platform::testing {
namespace {

using ValueTweenTest = TweenFixture;

TEST_F(ValueTweenTest, MovesEveryValueTypeAlongTheCurve) {
    float f = 1.0f;
    glm::vec2 v2(0.0f, 10.0f);
    glm::vec3 v3(1.0f, 2.0f, 3.0f);
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
    tweens.To(&f, 3.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(&v2, glm::vec2(4.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    tweens.To(&v3, glm::vec3(3.0f, 2.0f, 1.0f), 1.0f).SetEase(Ease::InQuad);
    tweens.To(&colour, glm::vec4(1.0f, 0.0f, 0.5f, 1.0f), 1.0f).SetEase(Ease::Linear);

    Run(2, 0.25f);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_FLOAT_EQ(v2.x, 2.0f);
    EXPECT_FLOAT_EQ(v2.y, 5.0f);
    EXPECT_FLOAT_EQ(v3.x, 1.5f);  // InQuad at 0.5 is 0.25 of the way
    EXPECT_FLOAT_EQ(v3.z, 2.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);

    Run(2, 0.25f);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(v2, glm::vec2(4.0f, 0.0f));
    EXPECT_EQ(v3, glm::vec3(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(ValueTweenTest, DefaultCurveIsOutQuadAndCanBeChanged) {
    float a = 0.0f, b = 0.0f;
    tweens.To(&a, 1.0f, 1.0f);
    // The default is taken when a tween is made: a keeps OutQuad, which is 0.75 at half time, and
    // only b is linear.
    tweens.SetDefaultEase(Ease::Linear);
    tweens.To(&b, 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(ValueTweenTest, TakesItsStartValueWhenItStartsNotWhenMade) {
    float value = 0.0f;
    tweens.To(&value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 4.0f;  // moved by other code before the tween began
    Step(0.25f);
    EXPECT_EQ(value, 4.0f);  // still waiting
    value = 6.0f;
    Step(0.25f);
    EXPECT_EQ(value, 6.0f);  // the delay just ended: the start is 6
    Step(0.5f);
    // Half way from the start of 6 to 10 is 8; with the 0 from creation it would be 5, with the
    // later 4 it would be 7.
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(ValueTweenTest, AccessorFormReachesValuesThatAreNotPlainMemory) {
    struct Widget {
        glm::vec3 scale{1.0f};
        int writes = 0;
        glm::vec3 GetScale() const { return scale; }
        void SetScale(glm::vec3 s) {
            scale = s;
            ++writes;
        }
    } widget;
    // With a getter and setter there is no address to identify the tween by, so SetTarget supplies
    // the one that Target and IsTargetTweening use.
    Tween t = tweens
                  .To([&] { return widget.GetScale(); }, [&](glm::vec3 s) { widget.SetScale(s); },
                      glm::vec3(2.0f), 1.0f)
                  .SetEase(Ease::Linear)
                  .SetTarget(&widget);
    EXPECT_EQ(t.Target(), &widget);
    Step(0.5f);
    EXPECT_FLOAT_EQ(widget.scale.y, 1.5f);
    EXPECT_TRUE(tweens.IsTargetTweening(&widget));
    Step(0.5f);
    EXPECT_EQ(widget.scale, glm::vec3(2.0f));
    // One write for each update: reading the start does not write it back, and landing on the end
    // does not write twice.
    EXPECT_EQ(widget.writes, 2);
}

TEST_F(ValueTweenTest, RelativeTweenMovesByTheValueFromWhereItStarts) {
    glm::vec3 position(5.0f, 0.0f, 0.0f);
    tweens.To(&position, glm::vec3(0.0f, 200.0f, 0.0f), 0.5f).SetRelative().SetEase(Ease::Linear);
    // Changed after the tween was made but before its first update, so the offset is added to (7,
    // 0, 0) and x stays at 7.
    position.x = 7.0f;
    Run(2, 0.25f);
    EXPECT_EQ(position, glm::vec3(7.0f, 200.0f, 0.0f));
}

TEST_F(ValueTweenTest, DelayStartAndCompletionCallbacksFireOnceInOrder) {
    float value = 0.0f;
    std::vector<std::string> events;
    tweens.To(&value, 1.0f, 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    Step(0.125f);
    EXPECT_TRUE(events.empty());
    // The frames end at 0.375, 0.625 and 0.875 s, which is 0.125, 0.375 and 0.625 s after the
    // delay. The first starts and updates, the second only updates, and the third passes the 0.5 s
    // duration. There the step callback comes before the last update, then completion and kill.
    Run(3, 0.25f);
    const std::vector<std::string> expected = {"start",  "update",   "update", "step",
                                               "update", "complete", "kill"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(ValueTweenTest, ZeroOrBadDurationEndsOnTheFirstUpdate) {
    struct Case {
        float duration;
        int warnings;
    };
    // Zero is a valid duration and stays silent; a negative one or NaN gives one warning and then
    // acts like zero.
    const Case cases[] = {{0.0f, 0}, {-1.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // Warnings are counted for each case, so those of the case before must go.
        logs.clear();
        float value = 0.0f;
        int completed = 0;
        tweens.To(&value, 3.0f, c.duration).OnComplete([&] { ++completed; });
        EXPECT_EQ(value, 0.0f);  // nothing happens before the first update
        Step(1.0f / 60.0f);
        EXPECT_EQ(value, 3.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Count(LogType::Warning), c.warnings);
    }
}

TEST_F(ValueTweenTest, MissingTargetIsAnErrorAndTheHandleStaysHarmless) {
    // The cast tells the template its value type, which a bare nullptr could not.
    Tween none = tweens.To(static_cast<float*>(nullptr), 1.0f, 1.0f);
    Tween noSetter = tweens.To([] { return 1.0f; }, TweenManager::Setter<float>(), 2.0f, 1.0f);
    Tween noKey = tweens.BlendableBy(
        nullptr, [] { return 1.0f; }, [](float) {}, 2.0f, 1.0f);
    EXPECT_EQ(Count(LogType::Error), 3);
    for (Tween* t : {&none, &noSetter, &noKey}) {
        EXPECT_FALSE(t->IsActive());
        // The handle takes the whole chain without effect: had the callback been kept, the
        // Complete below would run it and fail the test.
        t->SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
        t->Complete();
        t->Kill();
    }
    Step(1.0f);
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(ValueTweenTest, HandleOfAFinishedTweenIsInactiveAndInert) {
    float value = 0.0f;
    int completed = 0;
    Tween t = tweens.To(&value, 1.0f, 0.25f).SetId("Fade").OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.Id(), TweenId("Fade"));
    Step(0.25f);
    Step(0.25f);  // the finished tween is dropped here
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Complete();
    t.Kill(true);
    // The callback adds 10 so that a late run would stand out from a second run of the first one.
    t.SetDelay(1.0f).SetRelative().OnComplete([&] { completed += 10; });
    EXPECT_EQ(completed, 1);
    // A handle whose tween is gone reports the default id, not the "Fade" it once had.
    EXPECT_EQ(t.Id(), TweenId());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(ValueTweenTest, TimingCannotChangeOnceStarted) {
    float value = 0.0f;
    Tween t = tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    t.SetDelay(2.0f).SetLoops(3).SetRelative();
    // One warning for each of the three settings. None may take effect: with a delay or more loops
    // the tween would still be active after the second half second.
    EXPECT_EQ(Count(LogType::Warning), 3);
    Step(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, PauseHoldsTheTweenUntilPlay) {
    float value = 0.0f;
    Tween t = tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // A paused tween still belongs to its target; only IsPlaying tells it from a running one.
    EXPECT_TRUE(tweens.IsTargetTweening(&value));
    t.Play();
    // The four paused steps add no time, so 0.25 s played before and 0.75 s now make up the full
    // second.
    Run(3, 0.25f);
    EXPECT_EQ(value, 1.0f);
}

// ---- scaled and real time ----

TEST_F(ValueTweenTest, NormalTweensRunOnScaledTimeUnscaledOnRealTime) {
    struct Case {
        UpdateType type;
        float scaled;
        float real;
        float expected;
    };
    const Case cases[] = {
        {UpdateType::Normal, 0.0f, 0.5f, 0.0f},  // the game is paused: only real time passes
        {UpdateType::Unscaled, 0.0f, 0.5f, 0.5f},
        {UpdateType::Normal, 0.25f, 0.5f, 0.25f},  // slowed to half speed
        {UpdateType::Unscaled, 0.25f, 0.5f, 0.5f},
        {UpdateType::Normal, -1.0f, 0.5f, 0.0f},  // bad times count as nothing
        {UpdateType::Unscaled, 0.25f, std::numeric_limits<float>::infinity(), 0.0f},
        {UpdateType::Unscaled, 0.25f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << c.scaled << " " << c.real);
        float value = 0.0f;
        tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(c.type);
        tweens.Update(c.scaled, c.real);
        EXPECT_FLOAT_EQ(value, c.expected);
        // value dies at the end of this pass while the tween still holds its address, so the tween
        // has to go before the next Update.
        tweens.KillAll();
    }
}

// ---- blendable tweens ----

struct PressCase {
    float base;
    int releaseAfterFrames;  // frames of 1/60 s between the press and the release
    Ease ease;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter of a case, so
// it has to stay in the same namespace as PressCase.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << "base " << c.base << ", release after " << c.releaseAfterFrames << " frames, " << EaseName(c.ease);
}

class BlendablePressTest : public TweenFixture, public ::testing::WithParamInterface<PressCase> {};

// A button's press adds +0.1 to its scale over 0.1 s and the release adds -0.1 the same way. However
// early the release comes, the scale must end exactly where it started.
TEST_P(BlendablePressTest, PressAndReleaseReturnExactlyToTheStart) {
    const PressCase c = GetParam();
    glm::vec3 scale(c.base);
    const glm::vec3 start = scale;
    const float dt = 1.0f / 60.0f;
    tweens.BlendableBy(&scale, glm::vec3(0.1f), 0.1f).SetEase(c.ease).SetId("Down");
    Run(c.releaseAfterFrames, dt);
    // The release does not stop the press; both run on together. Released after three linear
    // frames, the scale is up by 0.05, then the press adds its remaining 0.05 while the release
    // takes off 0.1.
    tweens.BlendableBy(&scale, glm::vec3(-0.1f), 0.1f).SetEase(c.ease).SetId("Up");
    float highest = scale.x;
    for (int i = 0; i < 30; ++i) {
        Step(dt);
        highest = std::max(highest, scale.x);
    }
    // Exact on purpose: adding and subtracting small steps on bases such as 0.37 or 2.9 leaves
    // rounding errors, and over many presses a button would drift from its size.
    EXPECT_EQ(scale, start);
    // Released in the same frame, both start on the same update with the same curve and cancel out
    // in each frame, so no rise is expected.
    if (c.releaseAfterFrames > 0) {
        EXPECT_GT(highest, c.base);  // the press did show
    }
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

// A press lasts about six frames, so releases after 1 to 5 overlap with it and the one after 20
// comes when it is long finished.
INSTANTIATE_TEST_SUITE_P(ReleaseTimes, BlendablePressTest,
                         ::testing::Values(PressCase{1.0f, 0, Ease::OutQuad},    // same frame
                                           PressCase{1.0f, 1, Ease::OutQuad},    // one frame later
                                           PressCase{0.95f, 3, Ease::Linear},    // half way
                                           PressCase{1.3f, 5, Ease::InOutQuad},  // just before the end
                                           PressCase{0.37f, 6, Ease::OutBack},   // at the end
                                           PressCase{1.0f, 20, Ease::OutQuad},   // long after
                                           PressCase{2.9f, 2, Ease::InExpo},
                                           PressCase{0.06f, 4, Ease::OutQuad}));

using BlendableTest = TweenFixture;

TEST_F(BlendableTest, ChangesOnTheSameValueAddUp) {
    float value = 1.0f;
    tweens.BlendableBy(&value, 2.0f, 1.0f).SetEase(Ease::Linear);
    tweens.BlendableBy(&value, 4.0f, 0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    // A quarter of 2 is 0.5 and half of 4 is 2, since the second tween takes half the time.
    EXPECT_FLOAT_EQ(value, 1.0f + 0.5f + 2.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 1.0f + 1.0f + 4.0f);
    Step(0.5f);
    EXPECT_EQ(value, 7.0f);
}

// A round lasts three frames and a tween about six, so presses and releases of different rounds
// overlap. The start must come back only when the last of them ends, not when some pair does.
TEST_F(BlendableTest, RepeatedPressesBeforeReleasesStillReturnToTheStart) {
    glm::vec3 scale(0.83f);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i) {
        tweens.BlendableBy(&scale, glm::vec3(0.1f), 0.1f);
        Run(2, dt);
        tweens.BlendableBy(&scale, glm::vec3(-0.1f), 0.1f);
        Run(1, dt);
    }
    Run(30, dt);
    EXPECT_EQ(scale, glm::vec3(0.83f));
}

TEST_F(BlendableTest, AccessorFormKeyedByItsOwnerBlendsAndIsKilledByIt) {
    struct Node {
        glm::vec3 scale{1.0f};
    } node;
    auto get = [&] { return node.scale; };
    auto set = [&](glm::vec3 s) { node.scale = s; };
    // &node is the key that ties blends made through accessors to one value, and it also serves as
    // the target for IsTargetTweening and KillTarget.
    tweens.BlendableBy(&node, get, set, glm::vec3(0.1f), 0.1f);
    Step(0.05f);
    tweens.BlendableBy(&node, get, set, glm::vec3(-0.1f), 0.1f);
    Run(10, 0.05f);
    EXPECT_EQ(node.scale, glm::vec3(1.0f));

    tweens.BlendableBy(&node, get, set, glm::vec3(0.1f), 0.1f);
    Step(0.05f);
    EXPECT_TRUE(tweens.IsTargetTweening(&node));
    // Only the newest blend is counted; the earlier pair finished during the ten steps above.
    EXPECT_EQ(tweens.KillTarget(&node), 1);
    const glm::vec3 held = node.scale;
    Run(4, 0.05f);
    // Killing leaves the value where it was, part of the way up; the change so far is not taken
    // back.
    EXPECT_EQ(node.scale, held);
}

TEST_F(BlendableTest, KeepsWhatOtherCodeChangesMeanwhile) {
    float value = 1.0f;
    tweens.BlendableBy(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    value += 10.0f;  // someone else moves it
    Step(0.5f);
    // The tween had added 0.5 when the value was moved to 11.5, and it adds its other 0.5 to that.
    // Each update applies a change to the current value instead of writing an absolute one.
    EXPECT_FLOAT_EQ(value, 12.0f);
}

// ---- loops ----

using LoopTest = TweenFixture;

TEST_F(LoopTest, RestartAndYoyoFollowTheirLoops) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::pair<float, float>> at;  // (time, value) checkpoints, steps of 0.25 s
        float last;
        int steps;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, {{0.5f, 0.5f}, {1.25f, 0.25f}, {2.75f, 0.75f}}, 1.0f, 3},
        {LoopType::Yoyo, 2, {{0.75f, 0.75f}, {1.25f, 0.75f}, {1.5f, 0.5f}}, 0.0f, 2},
        {LoopType::Yoyo, 3, {{1.75f, 0.25f}, {2.25f, 0.25f}}, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
        float value = 0.0f;
        int steps = 0, completed = 0;
        tweens.To(&value, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; });
        float t = 0.0f;
        for (const auto& [time, expected] : c.at) {
            // Quarters add up exactly in a float, so this comparison never takes a step too many
            // or too few.
            while (t < time) {
                Step(0.25f);
                t += 0.25f;
            }
            EXPECT_FLOAT_EQ(value, expected) << "at " << time;
        }
        while (t < static_cast<float>(c.loops)) {
            Step(0.25f);
            t += 0.25f;
        }
        EXPECT_EQ(value, c.last);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tweens.ActiveTweens(), 0);
    }
}

TEST_F(LoopTest, AFrameLongerThanALoopLandsInTheRightLoop) {
    float value = 0.0f;
    int steps = 0;
    tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; });
    Step(2.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The single step crosses the loop ends at 1 s and 2 s, and each gets its own callback.
    EXPECT_EQ(steps, 2);
}

TEST_F(LoopTest, EndlessLoopsRunUntilKilled) {
    float value = 0.0f;
    int steps = 0, completed = 0, killed = 0;
    Tween t = tweens.To(&value, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Run(401, 0.25f);  // 100.25 s
    EXPECT_TRUE(t.IsActive());
    // 100 loops are complete, and as that is an even number the next one runs forwards: 0.25 s
    // into it the value is 0.25, not 0.75.
    EXPECT_EQ(steps, 100);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // An endless tween has no total length, which Duration(true) reports as -1.
    EXPECT_EQ(t.Duration(true), -1.0f);
    t.Kill();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(LoopTest, CompletingAnEndlessYoyoLandsOnItsEndValue) {
    for (int frames : {2, 6}) {  // in a forward loop, in a backward loop
        SCOPED_TRACE(frames);
        float value = 0.0f;
        int completed = 0;
        Tween t =
            tweens.To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
                ++completed;
            });
        Run(frames, 0.25f);
        t.Complete();
        // The end value is 1 even after 1.5 s, when the value is on its way back to 0: completing
        // ignores the direction of the current loop.
        EXPECT_EQ(value, 1.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

// ---- counters ----

using CounterTest = TweenFixture;

TEST_F(CounterTest, FloatCounterHandsEveryValueFromStartToEnd) {
    std::vector<float> seen;
    int completed = 0;
    tweens.Counter(0.0f, 3.0f, 3.0f, [&](float v) { seen.push_back(v); }).OnComplete([&] { ++completed; });
    Run(7, 0.5f);
    // The values rise evenly, so a counter is linear unless told otherwise; OutQuad would give
    // about 0.92 first. The seventh frame comes after the end and reports nothing.
    const std::vector<float> expected = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(completed, 1);
}

TEST_F(CounterTest, IntCounterRoundsToWholeValuesAndEndsExactly) {
    struct Case {
        int from, to;
        float duration;
        std::vector<int> expected;  // at steps of 0.125 s
    };
    const Case cases[] = {
        {0, 10, 1.0f, {1, 3, 4, 5, 6, 8, 9, 10}},  // 1.25, 2.5, 3.75, ... halves round away from 0
        {100, 97, 0.5f, {99, 99, 98, 97}},         // 99.25, 98.5, 97.75, 97
        {-5, 5, 0.25f, {0, 5}},
        {2000000000, 2000000003, 0.375f, {2000000001, 2000000002, 2000000003}},
        {7, 7, 0.25f, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        std::vector<int> seen;
        tweens.Counter(c.from, c.to, c.duration, [&](int v) { seen.push_back(v); });
        // A step of no length starts the counter and reports the start value, which is then
        // cleared so that expected holds only the timed steps.
        Step(0.0f);  // the start
        EXPECT_EQ(seen, std::vector<int>{c.from});
        seen.clear();
        for (size_t i = 0; i < c.expected.size(); ++i)
            Step(0.125f);
        Step(0.125f);  // nothing more after the end
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(CounterTest, KilledCounterDoesNotComplete) {
    float last = -1.0f;
    int completed = 0;
    Tween counter =
        tweens.Counter(0.0f, 3.0f, 3.0f, [&](float v) { last = v; }).OnComplete([&] { ++completed; });
    Run(2, 0.5f);
    counter.Kill();
    Run(10, 0.5f);
    // Two steps of 0.5 s reach 1, and the ten after the kill neither report a value nor complete.
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(CounterTest, CounterWithoutUpdateCallbackStillTimesItsCompletion) {
    int completed = 0;
    tweens.Counter(5, 0, 1.0f, nullptr).OnComplete([&] { ++completed; });
    // The second step reaches the full second; the third shows that completion does not fire
    // again.
    Run(3, 0.5f);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace quillo::platform::testing
