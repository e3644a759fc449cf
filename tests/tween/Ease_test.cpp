/*
 * Pins the easing curves down first as plain functions of progress, then through a running tween.
 * EaseValue is checked at its ends, past them and at known points inside, so a slip in a formula
 * shows without a manager involved. The fixture test then drives each curve in kAllEases from
 * start to end, where rounding in the interpolation or in the summed frame times could still miss
 * the exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TweenFixture.h"
#include "platform/tween/Ease.h"

namespace quillo::platform::testing {
namespace {

TEST(EaseValue, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Progress outside [0, 1] is held to the ends.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_TRUE(std::isfinite(EaseValue(ease, t))) << t;
    }
}

TEST(EaseValue, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // The back curves overshoot their end, the In forms undershoot their start.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    // An unknown value behaves as Linear.
    EXPECT_EQ(EaseValue(static_cast<Ease>(999), 0.3f), 0.3f);
    EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "Unknown");
}

using EaseTweenTest = TweenFixture;

TEST_F(EaseTweenTest, EveryCurveStartsAndLandsOnTheExactValues) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(EaseName(ease));
        // Neither end has an exact binary form, so computing start + (end - start) could miss 5.91
        // by a rounding step; the EXPECT_EQ checks demand the end value itself.
        float value = 0.37f;
        tweens.To(&value, 5.91f, 0.5f).SetEase(ease);
        Step(0.0f);
        EXPECT_EQ(value, 0.37f);
        // 29 frames reach 0.483 s of 0.5. Two more follow, not one, because thirty summed floats
        // of 1/60 may fall just short of 0.5.
        Run(29, 1.0f / 60.0f);  // a frame short of the end
        EXPECT_NE(value, 5.91f);
        Run(2, 1.0f / 60.0f);
        EXPECT_EQ(value, 5.91f);
    }
}

}  // namespace
}  // namespace quillo::platform::testing
