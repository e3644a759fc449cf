#pragma once
// Makes the view of each kind of node for a board view. Cars' views belong to the movement code and
// come from the function it hands in; without one cars have no view.

#include <functional>

#include "gameplay/core/INodeViewFactory.h"

namespace quillo {

class LevelView;

class NodeViewFactory : public INodeViewFactory {
public:
    using TrainViewMaker = std::function<NodeViewPtr(NodeTrain& car, LevelView& levelView)>;

    NodeViewFactory(LevelView& levelView, TrainViewMaker trainViews)
        : _levelView(levelView), _trainViews(std::move(trainViews)) {}

    NodeViewPtr CreateTrackView(NodeTrack& node) override;
    NodeViewPtr CreateTrainView(NodeTrain& node) override;
    NodeViewPtr CreateObstacleView(NodeObstacle& node) override;
    NodeViewPtr CreateSceneItemView(NodeSceneItem& node) override;

private:
    LevelView& _levelView;
    TrainViewMaker _trainViews;
};

}  // namespace quillo
