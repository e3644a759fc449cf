#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"

namespace quillo::platform {
namespace {

// The runtime advances its tweens once per frame, Normal ones on the scaled time.
TEST(RuntimeTweens, FramesAdvanceTweensOnScaledAndRealTime) {
    auto runtime = Runtime::CreateHeadless();
    float scaled = 0.0f, real = 0.0f;
    runtime->tweens().To(&scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    runtime->tweens().To(&real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
    runtime->RunFrames(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);

    runtime->frameLoop().SetTimeScale(0.0f);  // the game is paused
    runtime->RunFrames(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_EQ(real, 1.0f);

    runtime->frameLoop().SetTimeScale(1.0f);
    runtime->RunFrames(31);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(runtime->tweens().ActiveTweens(), 0);
}

}  // namespace
}  // namespace quillo::platform
