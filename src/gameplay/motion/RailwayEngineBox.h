#pragma once
// The railway engine at the exit, on the root of the engine model that the exit piece's view creates.
// The model's moving part is the object that carries its spline controller (the root itself when there
// is none). Cars that reach the engine are hooked on: their bodies stop and become children of the
// moving part. At victory the engine puffs smoke and drives off along its spline, taking the train
// along. When it goes away with its level, every sound stops.

#include "events/EventSubscriber.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameEvents.h"
#include "platform/Component.h"

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class TrainMotion;

class RailwayEngineBox : public platform::Component {
public:
    // The motion finds the bodies of arriving cars and stops the sounds; it must outlive the engine.
    explicit RailwayEngineBox(TrainMotion& motion) : _motion(&motion) {}

    static constexpr const char* kTemplate = "GameElements/Train/RailwayEngine";
    static constexpr const char* kSmokeName = "Smoke";
    // The smoke rises to this height above the board plane (toward the camera, along -z), following the
    // engine across the board meanwhile.
    static constexpr float kSmokeHeight = 2.76f;
    static constexpr float kSmokeSeconds = 1.0f;

    // The part that drives off at victory and carries the hooked-on cars.
    platform::SceneObject& MovingPart() const;

    void OnPutTrainBoxInRailwayEngine(PutTrainBoxInRailwayEngineEvent& evt);
    void OnGameWin(GameWinEvent& evt);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    TrainMotion* _motion;
    EventSubscriber _subscriber;
};

}  // namespace quillo
