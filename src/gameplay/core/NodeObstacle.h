/*
 * Holds a stone's kind next to its cell and adds no event handling of its own; the view factory
 * builds its view through the obstacle method.
 */
#pragma once

#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/ObstacleType.h"

namespace quillo {

// A stone: blocks its cell.
class NodeObstacle : public NodeBase {
public:
    NodeObstacle(Vec2i index, quillo::ObstacleType type) : NodeBase(index), ObstacleType(type) {}

    quillo::ObstacleType ObstacleType;

    NodeViewPtr CreateView(INodeViewFactory& factory) override { return factory.CreateObstacleView(*this); }
};

}  // namespace quillo
