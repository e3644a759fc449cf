#include "gameplay/motion/MotionSetup.h"

#include "gameplay/core/GameServices.h"
#include "gameplay/motion/RailwayEngineBox.h"
#include "gameplay/motion/TrackButton.h"
#include "gameplay/motion/TrainMotion.h"
#include "platform/SceneObject.h"

namespace quillo {

ModelBehaviours MotionModelBehaviours() {
    ModelBehaviours behaviours;
    behaviours.button = [](platform::SceneObject& button) { button.AddComponent<TrackButton>(); };
    behaviours.engine = [](platform::SceneObject& engine) { engine.AddComponent<RailwayEngineBox>(); };
    return behaviours;
}

void InstallTrainMotion() {
    GameServices::Get().trainMotion = &TrainMotion::Instance();
}

}  // namespace quillo
