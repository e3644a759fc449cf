/*
 * Checks the clocks of particle effects and animators by stepping whole frames of 1/60 s and
 * reading back time and state. Play starts a clock, and frames advance it while the object is
 * active. At the end of its duration a looping clock wraps and any other one stops. Refused
 * animator calls must leave the playing state alone and write to the runtime's log.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "support/LogCapture.h"

namespace quillo::platform::test {
namespace {

using EffectTest = MotionTest;

TEST_F(EffectTest, ParticleEffectPlaysForItsDurationOrUntilStopped) {
    SceneObject* body = scene.CreateObject("body");
    auto* once = scene.CreateObject("Smoke_Effect", body)->AddComponent<ParticleEffect>(0.5f);
    auto* looping = scene.CreateObject("Effect", body)->AddComponent<ParticleEffect>(0.5f, true);
    EXPECT_FALSE(once->IsPlaying());
    once->Play();
    looping->Play();
    // 29 frames are 0.483 s and 31 are 0.517 s, so the checks sit on both sides of 0.5 s and do
    // not depend on rounding at frame 30.
    runtime->RunFrames(29);
    EXPECT_TRUE(once->IsPlaying());
    runtime->RunFrames(2);
    EXPECT_FALSE(once->IsPlaying()) << "played out after 0.5 s";
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_LT(looping->time(), 0.5f);

    once->Play();  // again, from the start
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_EQ(once->playCount(), 2);
    looping->Stop();
    runtime->Step();
    EXPECT_FALSE(looping->IsPlaying());
}

TEST_F(EffectTest, EffectClocksStandStillOnInactiveObjects) {
    SceneObject* smoke = scene.CreateObject("Smoke_Effect");
    auto* effect = smoke->AddComponent<ParticleEffect>(0.5f);
    smoke->SetActive(false);
    effect->Play();
    runtime->RunFrames(60);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->time(), 0.0f);
    smoke->SetActive(true);
    // The 60 inactive frames counted for nothing, so the effect still needs its full half second.
    runtime->RunFrames(31);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(EffectTest, AnimatorPlaysNamedStatesAtItsSpeed) {
    auto* animator = scene.CreateObject("clouds")->AddComponent<Animator>();
    ASSERT_TRUE(animator->AddState("transition_cloud", 1.0f));
    ASSERT_TRUE(animator->AddState("idle", 2.0f, true));
    EXPECT_TRUE(animator->currentState().empty());

    ASSERT_TRUE(animator->Play("transition_cloud"));
    animator->SetSpeed(2.0f);
    runtime->RunFrames(15);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    // 31 frames at double speed make 1.03 s, just past the end of the 1 s state.
    runtime->RunFrames(16);
    EXPECT_FALSE(animator->IsPlaying()) << "a state that does not loop plays once";
    EXPECT_EQ(animator->currentState(), "transition_cloud");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f) << "and holds its last pose";

    animator->Play("idle");
    runtime->RunFrames(150);  // 2.5 s at double speed: two and a half rounds of the 2 s state
    EXPECT_TRUE(animator->IsPlaying());
    // The speed of 2 outlives the change of state: 2.5 s * 2 = 5 s, and 5 s less two rounds of 2 s
    // leaves 1 s.
    EXPECT_NEAR(animator->stateTime(), 1.0f, 1e-3f);
}

TEST_F(EffectTest, AnimatorRefusesUnknownStatesAndKeepsWhatPlays) {
    auto* animator = scene.CreateObject("Arrow")->AddComponent<Animator>();
    animator->AddState("bob", 1.0f, true);
    animator->Play("bob");
    quillo::test::LogCapture log(runtime->log());
    EXPECT_FALSE(animator->Play("jump"));
    EXPECT_FALSE(animator->AddState("bob", 3.0f));
    EXPECT_FALSE(animator->AddState("", 1.0f));
    animator->SetSpeed(-1.0f);
    // One entry for each refusal: the unknown state, the duplicate name, the empty name and the
    // negative speed.
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(animator->currentState(), "bob");
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
}

TEST_F(EffectTest, AnimatorStartsItsDefaultStateOnItsFirstFrame) {
    auto* animator = scene.CreateObject("Arrow")->AddComponent<Animator>();
    animator->AddState("bob", 1.0f, true);
    animator->SetDefaultState("bob");
    // Naming a default state does not start it; the first frame does.
    EXPECT_FALSE(animator->IsPlaying());
    runtime->Step();
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->currentState(), "bob");
}

}  // namespace
}  // namespace quillo::platform::test
