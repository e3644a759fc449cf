#pragma once
// The view of a stone: "GameElements/Obstacle/Obstacle_0" under the element root at its cell.

#include "gameplay/view/NodeViewBase.h"

namespace quillo {

class NodeObstacle;

class NodeObstacleView : public NodeViewBase {
public:
    NodeObstacleView(NodeObstacle& node, quillo::LevelView& levelView);

    void LoadView() override;
    void UnloadView() override;
};

}  // namespace quillo
