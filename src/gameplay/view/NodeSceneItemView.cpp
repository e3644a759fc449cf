/*
 * Shows a scenery node as one model under the scene-element root. The node's type picks the
 * template path, and its cell, offset and rotation place the model; UnloadView retires it again.
 */
#include "gameplay/view/NodeSceneItemView.h"

#include "gameplay/core/NodeSceneItem.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/models/GameModels.h"
#include "res/ResMgr.h"

namespace quillo {

NodeSceneItemView::NodeSceneItemView(NodeSceneItem& node, quillo::LevelView& levelView)
    : NodeViewBase(node, levelView) {}

std::string_view NodeSceneItemView::GetModelPath(SceneType type) {
    switch (type) {
        case SceneType::Tree_1:
            return model::kTree1;
        case SceneType::Tree_2:
            return model::kTree2;
        case SceneType::Stone_1:
            return model::kStone1;
        case SceneType::Water:
            break;
    }
    return {};
}

void NodeSceneItemView::LoadView() {
    NodeViewBase::LoadView();
    // The constructor takes only a NodeSceneItem, so this downcast matches the node held by the
    // base.
    const auto& item = static_cast<const NodeSceneItem&>(Node());
    const std::string_view path = GetModelPath(item.SceneType);
    platform::SceneObject* root = LevelView().SceneElementRoot();
    // Water arrives here with an empty path and ends without a model, which later calls see as a
    // null Model().
    if (path.empty() || !root) return;
    platform::SceneObject* model = ResMgr::LoadRes(path, root);
    if (!model) return;
    model->SetName(CellName(item.Index));
    // The offset is added to the cell's local position, so a zero offset leaves the model exactly
    // on its cell.
    model->SetLocalPosition(LevelView().GetSceneNodePositionLocal(Vec2(item.Index)) + item.OffsetPosition);
    model->SetLocalEulerAngles(item.OffsetRotation);
    _model = model;
}

void NodeSceneItemView::UnloadView() {
    NodeViewBase::UnloadView();
    Retire(_model.Get());
    _model.Reset();
}

}  // namespace quillo
