/*
 * Pairs each kind of node with its view and passes along the factory's board view. Car views come
 * from the supplied function instead.
 */
#include "gameplay/view/NodeViewFactory.h"

#include "gameplay/view/NodeObstacleView.h"
#include "gameplay/view/NodeSceneItemView.h"
#include "gameplay/view/NodeTrackView.h"

namespace quillo {

NodeViewPtr NodeViewFactory::CreateTrackView(NodeTrack& node) {
    return MakeNodeView<NodeTrackView>(node, _levelView);
}

NodeViewPtr NodeViewFactory::CreateTrainView(NodeTrain& node) {
    // Calling an empty std::function would throw, so a null view is returned, with a deleter that
    // does nothing.
    if (!_trainViews) return NodeViewPtr(nullptr, [](NodeViewBase*) {});
    return _trainViews(node, _levelView);
}

NodeViewPtr NodeViewFactory::CreateObstacleView(NodeObstacle& node) {
    return MakeNodeView<NodeObstacleView>(node, _levelView);
}

NodeViewPtr NodeViewFactory::CreateSceneItemView(NodeSceneItem& node) {
    return MakeNodeView<NodeSceneItemView>(node, _levelView);
}

}  // namespace quillo
