/*
 * Judges each contact of the bound car as an arrival or a crash and passes the outcome to the car,
 * its level and the motion.
 */
#include "gameplay/motion/TrailBox.h"

#include <algorithm>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/motion/TrainMotion.h"

namespace quillo {

void TrailBox::OnContactEnter(platform::BoxCollider& /*own*/, platform::BoxCollider& other) {
    const bool otherIsEngine = other.CompareTag(kEngineTag);
    if (!otherIsEngine && !other.CompareTag(kCarTag)) return;
    if (_car == nullptr || _car->TrainBoxState == TrainBoxState::Achieve) return;
    const Level* level = _car->GetLevel();
    if (level == nullptr) return;

    const std::int32_t number = _car->Number;
    bool arrives = false;
    if (number == 0) {
        arrives = otherIsEngine;
    } else {
        const auto& cars = level->TrainBoxs();
        const bool predecessorExists = std::any_of(
            cars.begin(), cars.end(), [&](const auto& car) { return car && car->Number == number - 1; });
        // Car 3 arrives while the target number is 3 and the level has a car 2; with the target
        // still at 2 the same contact is a crash.
        arrives = level->TargetNumber() == number && predecessorExists;
    }
    if (arrives) {
        Arrive();
    } else {
        Crash();
    }
}

void TrailBox::Arrive() {
    NodeTrain& car = *_car;
    Level* level = car.GetLevel();
    // The level's answer is kept until the end, so the win is declared only after this car's own
    // arrival and sounds are dealt with.
    const bool allIn = level->ReachTargetPoint(&car);
    car.ReachTargetPoint();
    _motion->StopSound(car);
    _motion->PlaySound("CorrectConnect");
    if (allIn) _motion->Scope().Game().Win();
}

void TrailBox::Crash() {
    NodeTrain& car = *_car;
    // The state is set before the stop event goes out, because the view stops the body according
    // to it.
    car.ChangeState(TrainBoxState::Collision);
    _motion->StopSound(car);
    car.DispatchEvent<TrainBoxMoveStopEvent>(&car);
}

}  // namespace quillo
