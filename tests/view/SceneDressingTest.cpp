// The game scene's dressing at the start of a level: fog, the camera's clear colour and the cloud
// cover.

#include <gtest/gtest.h>

#include "events/IEventSender.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/view/CameraMgr.h"
#include "gameplay/view/CloudAnimation.h"
#include "gameplay/view/FogMgr.h"
#include "platform/Runtime.h"
#include "platform/fx/Animator.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// An empty sender is enough, because DispatchEvent comes from the interface itself.
struct Sender : IEventSender {};

// Members are set up in the order they are declared, so the context has to stay above the object
// created in its scene.
class SceneDressingTest : public testing::Test {
protected:
    platform::Runtime& runtime() { return context.Runtime(); }
    GameContext context{platform::Runtime::CreateHeadless()};
    platform::SceneObject* dressing = runtime().scene().CreateObject("GameScene");
};

TEST_F(SceneDressingTest, FogAndBackgroundTakeTheConfiguredColours) {
    auto* fog = dressing->AddComponent<FogMgr>();
    auto* camera = dressing->AddComponent<CameraMgr>();
    auto& settings = runtime().renderSettings();
    // Switched off beforehand, so that finding it on later proves Init did it.
    settings.fog = false;

    fog->Init();
    camera->Init();
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogStart, 22.2f);
    EXPECT_FLOAT_EQ(settings.fogEnd, 24.5f);
    EXPECT_EQ(settings.fogColor, glm::vec4(0, 0, 0, 1)) << "black unless the scene sets a colour";
    EXPECT_EQ(settings.backgroundColor, glm::vec4(0, 0, 0, 1));

    // The second round shows that Init reads the fields anew each time and does not keep the
    // defaults from its first call.
    fog->fogColor = {0.2f, 0.3f, 0.4f, 1.0f};
    camera->backgroundColor = {0.5f, 0.6f, 0.7f, 1.0f};
    fog->Init();
    camera->Init();
    EXPECT_EQ(settings.fogColor, fog->fogColor);
    EXPECT_EQ(settings.backgroundColor, camera->backgroundColor);
}

TEST_F(SceneDressingTest, CloudsCoverAFirstStartForTwoSecondsAndNotARestart) {
    // The cover is a child of the dressing and exists before the CloudAnimation is added to that
    // same dressing.
    platform::SceneObject* cover = runtime().scene().CreateObject("Cloud", dressing);
    auto* animator = cover->AddComponent<platform::Animator>();
    animator->AddState(CloudAnimation::kState, 2.0f);
    // Hidden at first, so the restart check below can tell an untouched cover from one that was
    // shown.
    cover->SetActive(false);
    dressing->AddComponent<CloudAnimation>();
    Sender game;

    // The flag is true for a restart and false for a first start.
    game.DispatchEvent<GameStartEvent>(true);
    EXPECT_FALSE(cover->activeSelf()) << "a restart shows no clouds";

    game.DispatchEvent<GameStartEvent>(false);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(animator->currentState(), "transition_cloud");
    // The state lasts 2.0 seconds, yet the cover is still expected at 2.1 and gone by 2.3, so
    // hiding it comes a little after the animation ends.
    runtime().RunFor(2.1);
    EXPECT_TRUE(cover->activeSelf());
    runtime().RunFor(0.2);
    EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
}  // namespace quillo
