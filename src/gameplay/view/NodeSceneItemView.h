#pragma once
// The view of a scenery decoration: its model under the scene-element root at its scenery cell, moved
// by the decoration's offset and turned by its rotation. Water has no model.

#include <string_view>

#include "gameplay/core/SceneType.h"
#include "gameplay/view/NodeViewBase.h"

namespace quillo {

class NodeSceneItem;

class NodeSceneItemView : public NodeViewBase {
public:
    NodeSceneItemView(NodeSceneItem& node, quillo::LevelView& levelView);

    // "SceneModel/Tree_01", "SceneModel/Tree_02", "SceneModel/Stone_01"; empty for Water and any other
    // value.
    static std::string_view GetModelPath(SceneType type);

    void LoadView() override;
    void UnloadView() override;
};

}  // namespace quillo
