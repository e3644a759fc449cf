/*
 * Shows an obstacle node as one model under the element root, named and placed by its cell.
 * LoadView lets the base reset the subscriber and then builds the model; UnloadView undoes both.
 */
#include "gameplay/view/NodeObstacleView.h"

#include "gameplay/core/NodeObstacle.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/models/GameModels.h"
#include "res/ResMgr.h"

namespace quillo {

NodeObstacleView::NodeObstacleView(NodeObstacle& node, quillo::LevelView& levelView)
    : NodeViewBase(node, levelView) {}

void NodeObstacleView::LoadView() {
    NodeViewBase::LoadView();
    platform::SceneObject* root = LevelView().ElementRoot();
    if (!root) return;
    platform::SceneObject* model = ResMgr::LoadRes(model::kObstacle, root);
    if (!model) return;
    model->SetName(CellName(Node().Index));
    model->SetLocalPosition(LevelView().GetNodePositionLocal(Vec2(Node().Index)));
    _model = model;
}

void NodeObstacleView::UnloadView() {
    NodeViewBase::UnloadView();
    // Retire needs the object, so it has to come before the reference is reset.
    Retire(_model.Get());
    _model.Reset();
}

}  // namespace quillo
