// After a run ends, won or crashed, the picture comes to rest: the smoke dies down, every effect stops
// and nothing asks for a frame any more, so the desktop loop reaches its idle wait.

#include <gtest/gtest.h>

#include <vector>

#include "MotionFixture.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/UIRoot.h"

namespace quillo::test {
namespace {

struct RunEnd {
    const char* fixture;
    std::vector<Vec2i> drag;
    bool won;
};

class RestAfterRunTest : public MotionFixture, public ::testing::WithParamInterface<RunEnd> {};

bool AnyEffectPlaying(const platform::SceneObject& object) {
    for (size_t c = 0; c < object.ComponentCount(); ++c)
        if (auto* effect = dynamic_cast<const platform::ParticleEffect*>(object.ComponentAt(c)))
            if (effect->IsPlaying()) return true;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (AnyEffectPlaying(*object.Child(i))) return true;
    return false;
}

TEST_P(RestAfterRunTest, NoFrameIsAskedForOnceTheLastEffectHasEnded) {
    const RunEnd& c = GetParam();
    platform::Runtime& runtime = context.Runtime();
    platform::Scene& scene = runtime.scene();
    platform::SceneObject* eye = scene.CreateObject("Main Camera");
    eye->SetLocalPosition({1.5f, 2.5f, -12.0f});
    eye->AddComponent<platform::Camera>();
    platform::SceneRenderer sceneRenderer;
    platform::UIRenderer uiRenderer;
    const glm::vec2 screen(540.0f, 960.0f);
    platform::ui::UIRoot::Get(scene).SetScreenSize(screen);
    auto pictureChanged = [&] {
        const bool sceneChanged =
            sceneRenderer.Prepare(scene, platform::Camera::Main(scene), runtime.renderSettings(), screen);
        const bool uiChanged = uiRenderer.Prepare(platform::ui::UIRoot::Get(scene), screen);
        return sceneChanged || uiChanged;
    };

    Load(c.fixture);
    Drag(c.drag);
    Start();
    RunUntilSettled();
    ASSERT_EQ(game->Status() == OperatingStatus::Win, c.won);
    bool smoking = false;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        smoking = smoking || AnyEffectPlaying(*scene.Root(i));
    EXPECT_TRUE(smoking) << "the run ends in smoke";

    // Ten seconds after the cars stopped, frame by frame as the desktop loop asks.
    int lastChange = -1;
    int effectsEnded = -1;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Step();
        if (pictureChanged()) lastChange = frame;
        bool playing = false;
        for (size_t i = 0; i < scene.RootCount(); ++i)
            playing = playing || AnyEffectPlaying(*scene.Root(i));
        if (!playing && effectsEnded < 0) effectsEnded = frame;
        if (playing) effectsEnded = -1;
    }
    ASSERT_GE(effectsEnded, 0) << "an effect plays for ever";
    EXPECT_LT(effectsEnded, 8 * 60);
    // The engine's drive off the board and the last puffs end within eight seconds; from then on the
    // picture stays still, so the loop, which idles after one still second, stays idle.
    EXPECT_GE(lastChange, effectsEnded - 1) << "the picture followed the effects";
    EXPECT_LT(lastChange, 8 * 60);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestAfterRunTest,
    ::testing::Values(RunEnd{"column_in_order", {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, true},
                      RunEnd{"column_wrong_order", {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, false}),
    [](const auto& p) { return std::string(p.param.fixture); });

}  // namespace
}  // namespace quillo::test
