/*
 * Attaches the movement components to the board models and publishes the context's TrainMotion to
 * the game's services.
 */
#include "gameplay/motion/MotionSetup.h"

#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/motion/RailwayEngineBox.h"
#include "gameplay/motion/TrackButton.h"
#include "gameplay/motion/TrainMotion.h"
#include "platform/SceneObject.h"
#include "util/GameContext.h"

namespace quillo {

ModelBehaviours MotionModelBehaviours(TrainMotion& motion) {
    ModelBehaviours behaviours;
    behaviours.button = [](platform::SceneObject& button) { button.AddComponent<TrackButton>(); };
    // The function keeps a reference to motion, so it must not be called after motion is
    // destroyed.
    behaviours.engine = [&motion](platform::SceneObject& engine) {
        engine.AddComponent<RailwayEngineBox>(motion);
    };
    return behaviours;
}

TrainMotion& InstallTrainMotion(GameContext& context) {
    TrainMotion& motion = context.Get<TrainMotion>();
    // Services holds a plain pointer, which is valid only while motion lives.
    GameScope::Of(context).Services().trainMotion = &motion;
    return motion;
}

}  // namespace quillo
