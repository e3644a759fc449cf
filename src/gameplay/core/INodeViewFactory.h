#pragma once
// Builds the view of each kind of node. The board view implements it, so NodeBase::CreateView can pick
// the view for the node's kind without the model knowing the view classes.

#include <memory>
#include <utility>

namespace quillo {

class NodeViewBase;
class NodeTrack;
class NodeTrain;
class NodeObstacle;
class NodeSceneItem;

// An owned view. The deleter travels with the pointer, so the model can hand views around while
// NodeViewBase is known only to the view code.
using NodeViewPtr = std::unique_ptr<NodeViewBase, void (*)(NodeViewBase*)>;

// Creates a view of type T (derived from NodeViewBase); for use where T is complete. The deleter
// deletes through T, which is known where the view is made.
template <class T, class... A>
NodeViewPtr MakeNodeView(A&&... args) {
    return NodeViewPtr(new T(std::forward<A>(args)...),
                       [](NodeViewBase* view) { delete static_cast<T*>(view); });
}

class INodeViewFactory {
public:
    virtual ~INodeViewFactory() = default;
    virtual NodeViewPtr CreateTrackView(NodeTrack& node) = 0;
    virtual NodeViewPtr CreateTrainView(NodeTrain& node) = 0;
    virtual NodeViewPtr CreateObstacleView(NodeObstacle& node) = 0;
    virtual NodeViewPtr CreateSceneItemView(NodeSceneItem& node) = 0;
};

}  // namespace quillo
