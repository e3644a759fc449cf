#pragma once

#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/SceneType.h"

namespace quillo {

// A scenery decoration around the board; Index is its scenery cell.
class NodeSceneItem : public NodeBase {
public:
    NodeSceneItem(Vec2i index, quillo::SceneType type, Vec3 offsetPosition, Vec3 offsetRotation)
        : NodeBase(index), SceneType(type), OffsetPosition(offsetPosition), OffsetRotation(offsetRotation) {}

    quillo::SceneType SceneType;
    Vec3 OffsetPosition;  // added to the scenery cell's local position
    Vec3 OffsetRotation;  // local Euler angles in degrees

    NodeViewPtr CreateView(INodeViewFactory& factory) override { return factory.CreateSceneItemView(*this); }
};

}  // namespace quillo
