#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Runtime.h"
#include "platform/Transform.h"
#include "platform/render/KeepUpright.h"

namespace quillo::platform {
namespace {

TEST(KeepUpright, StaysUprightWhileItsParentTurnsDuringTheFrame) {
    auto runtime = Runtime::CreateHeadless();
    SceneObject* body = runtime->scene().CreateObject("body");
    SceneObject* number = runtime->scene().CreateObject("number", body);
    number->SetLocalEulerAngles({90, 0, 0});
    number->AddComponent<KeepUpright>();
    float angle = 0.0f;
    // Turns the body the way a spline controller does, after the update pass.
    runtime->frameLoop().AddStep(FramePhase::Splines, "turn", [&](const FrameTime&) {
        angle += 7.0f;
        body->SetEulerAngles({0, 0, angle});
    });
    for (int i = 0; i < 10; ++i) {
        runtime->Step();
        EXPECT_GT(std::abs(glm::dot(number->rotation(), glm::quat(1, 0, 0, 0))), 1.0f - 1e-5f)
            << "frame " << i;
    }
    // Hidden and shown again, it keeps at it.
    number->SetActive(false);
    number->SetActive(true);
    runtime->Step();
    EXPECT_GT(std::abs(glm::dot(number->rotation(), glm::quat(1, 0, 0, 0))), 1.0f - 1e-5f);
}

}  // namespace
}  // namespace quillo::platform
