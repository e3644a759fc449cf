/*
 * Checks how a sequence places tweens, callbacks and other sequences on one timeline and plays it
 * through loops, delays, completion and refused builds. Most tests build a sequence, step the
 * manager with Frames and compare values and a log of events with worked-out times. The log comes
 * from Mark, which stamps each event with frameEnd, so both the order of events and the frame they
 * fall in are checked. Only Frames moves frameEnd; tests that use Run or Step directly check
 * values and counts instead.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace quillo::platform::testing {
namespace {

// Steps of 1/8 s keep every time in these tests exact.
constexpr float kStep = 0.125f;

class SequenceTest : public TweenFixture {
protected:
    // Logs "<time> <what>" where time is the end of the frame being updated.
    std::function<void()> Mark(std::string what) {
        // The time is read when the callback runs, not when Mark is called. The lambda holds this,
        // so it must not outlive the fixture.
        return [this, what = std::move(what)] { events.push_back(Format(frameEnd) + " " + what); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update so that callbacks fired inside Step log the end of
            // the frame: the first frame logs 0.125, not 0.
            frameEnd += kStep;
            Step(kStep);
        }
    }
    static std::string Format(double t) {
        std::string s = std::to_string(t);
        // to_string gives six decimals: 0.125 becomes "0.125000" and is cut to "0.125", while 1
        // becomes "1.000000", then "1.", and loses its point below.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    Tween Linear(float* value, float end, float duration, const std::string& name) {
        return tweens.To(value, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Mark(name + "+"))
            .OnComplete(Mark(name + "."));
    }

    std::vector<std::string> events;
    double frameEnd = 0.0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Sequence s = tweens.CreateSequence();
    s.OnStart(Mark("S+")).OnComplete(Mark("S."));
    s.Append(Linear(&a, 1.0f, 1.0f, "A"))             // 0 .. 1
        .Join(Linear(&b, 1.0f, 0.5f, "B"))            // 0 .. 0.5
        .AppendInterval(0.5f)                         // the end moves to 1.5
        .AppendCallback(Mark("cb"))                   // at 1.5
        .Insert(0.25f, Linear(&c, 1.0f, 0.25f, "C"))  // 0.25 .. 0.5
        .InsertCallback(0.125f, Mark("early"))
        .Append(Linear(&d, 1.0f, 1.0f, "D"))                 // 1.5 .. 2.5
        .Join(Linear(&e, 1.0f, 0.5f, "E").SetDelay(0.25f));  // waits, then 1.75 .. 2.25
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_TRUE(events.empty());  // nothing runs before the first update

    Frames(2);  // 0.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // C starts exactly at 0.25, so it has been started but has made no progress yet.
    EXPECT_EQ(c, 0.0f);
    Frames(14);  // 2.0
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FLOAT_EQ(e, 0.5f);
    Frames(4);

    // Events at the same time keep the order they were added in: cb comes before D+ at 1.5, and
    // the sequence's own completion follows that of its last tween.
    const std::vector<std::string> expected = {
        "0.125 S+", "0.125 A+", "0.125 B+", "0.125 early", "0.25 C+", "0.5 B.", "0.5 C.",
        "1 A.",     "1.5 cb",   "1.5 D+",   "1.75 E+",     "2.25 E.", "2.5 D.", "2.5 S.",
    };
    EXPECT_EQ(events, expected);
    // The sum is exactly 5 because each tween lands on 1 itself, not merely close to it.
    EXPECT_EQ(a + b + c + d + e, 5.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveTweens(), 0);
    EXPECT_EQ(tweens.ActiveSequences(), 0);
}

// A dialog's opening: from 200 above its place it fades in while moving to 10 below, then settles.
TEST_F(SequenceTest, ChainedMovesOfOneValueStartWhereThePreviousEnded) {
    // y goes from 250 to 40 in 0.2 s, then to 50 in 0.1 s. The second move must take its start
    // when its turn comes: at 0.25 s it is half way from 40 to 50, at 45. A start read at build
    // time would be 250.
    const float y0 = 50.0f;
    glm::vec3 position(3.0f, y0 + 200.0f, 0.0f);
    float alpha = 0.0f;
    int done = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(&alpha, 1.0f, 0.2f))
        .Join(tweens.To(&position, glm::vec3(3.0f, y0 - 10.0f, 0.0f), 0.2f).SetEase(Ease::Linear))
        .Append(tweens.To(&position, glm::vec3(3.0f, y0, 0.0f), 0.1f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++done; });
    EXPECT_EQ(done, 0);
    Run(15, 1.0f / 60.0f);  // 0.25 s: half way through the settling move
    EXPECT_NEAR(position.y, y0 - 5.0f, 1e-3f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(done, 0);
    // 19 frames make 0.317 s, past the end at 0.3; the ten frames after that show the callback
    // does not run again.
    Run(4, 1.0f / 60.0f);
    EXPECT_EQ(position, glm::vec3(3.0f, y0, 0.0f));
    EXPECT_EQ(done, 1);
    Run(10, 1.0f / 60.0f);
    EXPECT_EQ(done, 1);
}

// The tutorial hand: placed at the first cell, moved cell by cell, trail off at the end, for ever.
TEST_F(SequenceTest, RestartLoopsRewindAndRunTheirCallbacksEveryLoop) {
    glm::vec3 hand(9.0f);
    const glm::vec3 cells[] = {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f, 1.0f, 0.0f)};
    Sequence s = tweens.CreateSequence();
    // Runs at time 0, before the first move takes its start value, so the hand's initial 9 never
    // enters the path.
    s.InsertCallback(0.0f, [&, place = Mark("place")] {
        hand = cells[0];
        place();
    });
    s.Append(tweens.To(&hand, cells[1], 0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(&hand, cells[2], 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Mark("off"))
        .SetLoops(-1);
    // The second loop is 0.25 s into a 0.5 s move, so x is 0.5. y must be back at 0, which shows
    // that the second move of the first loop was rewound.
    Frames(10);  // 1.25: a quarter into the second loop
    EXPECT_FLOAT_EQ(hand.x, 0.5f);
    EXPECT_EQ(hand.y, 0.0f);
    Frames(6);
    // The frame that lands on 1.0 both ends one loop and opens the next, so "off" and "place"
    // share a time. The first "place" logs 0.125 because that is the end of the first update.
    const std::vector<std::string> expected = {"0.125 place", "1 off", "1 place", "2 off", "2 place"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    // Killing the sequence takes the tweens inside it along, so nothing holds the address of hand
    // any more.
    EXPECT_FALSE(tweens.IsTargetTweening(&hand));
}

// The multiplier bar: out and back with in-out easing, again and again, reporting on every update.
TEST_F(SequenceTest, EndlessSwingReturnsToItsEndsEveryLoop) {
    float x = -3.0f;
    int updates = 0;
    Sequence swing = tweens.CreateSequence();
    swing.Append(tweens.To(&x, 10.0f, 1.5f).SetEase(Ease::InOutQuad))
        .Append(tweens.To(&x, -3.0f, 1.5f).SetEase(Ease::InOutQuad))
        .SetLoops(-1)
        .OnUpdate([&] { ++updates; });
    // One swing lasts 3 s, or 24 frames. After 12 frames x is at 10 and after 24 back at -3; six
    // more are half of the way out, where InOutQuad gives 0.5, so x = -3 + 13 * 0.5 = 3.5.
    const std::pair<int, float> checkpoints[] = {
        {12, 10.0f}, {12, -3.0f}, {6, 3.5f}, {6, 10.0f}, {12, -3.0f}};
    int frames = 0;
    for (const auto& [n, expected] : checkpoints) {
        Frames(n);
        frames += n;
        EXPECT_FLOAT_EQ(x, expected) << "after " << frames << " frames";
    }
    // OnUpdate fires once a frame, also on the frames where a loop wraps round.
    EXPECT_EQ(updates, frames);
    swing.Kill();
    Frames(3);
    EXPECT_FLOAT_EQ(x, -3.0f);  // stays where it was stopped
}

TEST_F(SequenceTest, YoyoLoopsRunTheTimelineBackwards) {
    float x = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(&x, 1.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Mark("half"))
        .AppendCallback(Mark("end"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Mark("done"));
    Frames(12);  // 1.5
    EXPECT_FLOAT_EQ(x, 0.5f);
    Frames(4);
    // The second loop plays from 1 back to 0, so the callback at 0.5 is passed again at 1.5 s. The
    // one at the very end sits on the turning point and fires once, not once for each direction.
    const std::vector<std::string> expected = {"0.5 half", "1 end", "1.5 half", "2 done"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, NestedSequenceRewindsWithItsParent) {
    float a = 0.0f, b = 0.0f;
    Sequence inner = tweens.CreateSequence();
    inner.Append(tweens.To(&a, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback(Mark("inner"));
    Sequence outer = tweens.CreateSequence();
    outer.Append(tweens.To(&b, 1.0f, 0.5f).SetEase(Ease::Linear)).Append(inner).SetLoops(2);
    // Each outer loop is b for 0.5 s and then inner for 0.5 s, so at 0.75 s b is done and a is
    // half way.
    Frames(6);  // 0.75
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(4);  // 1.25: second loop, both rewound
    EXPECT_FLOAT_EQ(b, 0.5f);
    // The parent's restart puts a back to 0 at once, although inner's turn in this loop only comes
    // at 1.5 s.
    EXPECT_EQ(a, 0.0f);
    Frames(6);
    const std::vector<std::string> expected = {"1 inner", "2 inner"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(tweens.ActiveSequences(), 0);
}

TEST_F(SequenceTest, DelayAndCallbackOnlySequences) {
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Mark("first")).AppendCallback(Mark("second")).SetDelay(0.25f).OnComplete(Mark("done"));
    Frames(1);
    EXPECT_TRUE(events.empty());
    Frames(1);
    // The callbacks take no time, so the frame that ends the delay also runs both in order and
    // completes the sequence.
    const std::vector<std::string> expected = {"0.25 first", "0.25 second", "0.25 done"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteRunsTheSkippedCallbacksAndLandsEveryTweenOnItsEnd) {
    float a = 0.0f, b = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(&a, 1.0f, 1.0f))
        .AppendCallback(Mark("one"))
        .Append(tweens.To(&b, 2.0f, 1.0f))
        .AppendCallback(Mark("two"))
        .OnComplete(Mark("done"))
        .OnKill(Mark("killed"))
        .SetId("Open");
    Frames(2);
    // Returns the number of matches, here the sequence alone. The callbacks run inside this call,
    // so they carry the time of the last frame, 0.25, and b lands on 2 although its tween had not
    // started.
    EXPECT_EQ(tweens.Complete("Open"), 1);
    const std::vector<std::string> expected = {"0.25 one", "0.25 two", "0.25 done", "0.25 killed"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
}

TEST_F(SequenceTest, BlendableMoveInsideASequenceAddsToOtherMovement) {
    glm::vec3 position(0.0f);
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.25f).Append(tweens.BlendableBy(&position, glm::vec3(0.0f, 200.0f, 0.0f), 0.5f));
    tweens.BlendableBy(&position, glm::vec3(4.0f, 0.0f, 0.0f), 0.5f);  // another movement at once
    Frames(8);
    // Each blendable adds only its own change, so neither undoes the other while they overlap
    // between 0.25 and 0.5 s.
    EXPECT_FLOAT_EQ(position.x, 4.0f);
    EXPECT_FLOAT_EQ(position.y, 200.0f);
}

TEST_F(SequenceTest, WrongBuildsAreRefusedWithAWarningAndChangeNothing) {
    float a = 0.0f, b = 0.0f;
    Sequence s = tweens.CreateSequence();
    Tween first = tweens.To(&a, 1.0f, 1.0f);
    s.Append(first);
    s.Append(first);  // already in this sequence
    Sequence other = tweens.CreateSequence();
    other.Append(first);  // already in another one
    s.Append(s);          // itself
    other.Append(s);
    s.Append(other);  // its own parent
    Tween running = tweens.To(&b, 1.0f, 1.0f);
    Step(kStep);
    s.Append(running);  // ran on its own already (and s has started)
    other.Append(running);
    // One for each refused Append: first twice, s into itself, other into its child s, and running
    // twice. The only accepted nesting is s into other.
    EXPECT_EQ(Count(LogType::Warning), 6);
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);  // only s inside
    EXPECT_TRUE(running.IsActive());
    // With the single step above this makes 8 * 0.125 = 1 s, just the length of running.
    Frames(7);
    EXPECT_EQ(b, 1.0f);  // it kept running on its own
}

TEST_F(SequenceTest, EndlessTweenPlaysOnceInsideASequence) {
    float a = 0.0f;
    Sequence s = tweens.CreateSequence();
    Tween t = tweens.To(&a, 1.0f, 0.5f).SetLoops(-1);
    s.Append(t);
    EXPECT_EQ(Count(LogType::Warning), 1);
    t.SetLoops(-1).SetDelay(1.0f);  // timing is the sequence's now
    // Putting the endless tween in gave the first warning; the refused SetLoops and SetDelay give
    // one each.
    EXPECT_EQ(Count(LogType::Warning), 3);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frames(4);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace quillo::platform::testing
