#pragma once
// A train car. Cars are not in the cell map; they live in their level's car list. How a car runs
// along the track belongs to the movement code, reached through the level's ITrainMotion.

#include <cstdint>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/Direction.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/TrainBoxState.h"

namespace quillo {

class NodeTrain : public NodeBase {
public:
    // The car listens for the start of the run from its creation on.
    NodeTrain(Vec2i index, quillo::Direction direction, std::int32_t number);

    quillo::Direction Direction;  // current direction of travel
    quillo::TrainBoxState TrainBoxState = quillo::TrainBoxState::None;
    std::int32_t Number;  // 0 for the car that must reach the engine first

    NodeViewPtr CreateView(INodeViewFactory& factory) override { return factory.CreateTrainView(*this); }

    void ChangeState(quillo::TrainBoxState state) { TrainBoxState = state; }
    // The car is in the engine.
    void ReachTargetPoint() { ChangeState(quillo::TrainBoxState::Achieve); }

    // Handler of StartMoveEvent: hands the car to its level's motion, if there is one.
    void OnStartMove(StartMoveEvent& evt);
};

}  // namespace quillo
