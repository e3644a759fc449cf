/*
 * Checks that half a second's update moves a float tween.
 */
#include <gtest/gtest.h>
#include "platform/tween/TweenManager.h"
TEST(Smoke, Builds) {
    quillo::platform::TweenManager m;
    float x = 0;
    m.To(&x, 1.0f, 1.0f);
    m.Update(0.5f, 0.5f);
    EXPECT_GT(x, 0.0f);
}
