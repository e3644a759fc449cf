/*
 * Subscribes a car to the start event when it is built and, when that event arrives, passes the
 * car to the motion object of its level.
 */
#include "gameplay/core/NodeTrain.h"

#include "gameplay/core/ITrainMotion.h"
#include "gameplay/core/Level.h"

namespace quillo {

NodeTrain::NodeTrain(Vec2i index, quillo::Direction direction, std::int32_t number)
    : NodeBase(index), Direction(direction), Number(number) {
    _subscriber.Subscribe<StartMoveEvent>(this, &NodeTrain::OnStartMove);
}

void NodeTrain::OnStartMove(StartMoveEvent&) {
    Level* level = GetLevel();
    if (level == nullptr) return;
    if (ITrainMotion* motion = level->GetTrainMotion()) motion->Move(*this);
}

}  // namespace quillo
