#pragma once
// The board view of one loaded level: the board and scenery tiles, one view per stone, track piece,
// car and decoration, and the railway engine at the exit, all built from templates under the six roots
// of the game scene. It follows the board model through its events only (a laid piece gets a view, a
// reshaped or switched one a new model, a railing a new look, a deleted piece loses its view); it
// never changes the model.
//
// The level must outlive the loaded view: unload the view before the level is cleaned up.

#include <functional>
#include <map>
#include <optional>

#include "economy/cfgTrainShow.h"
#include "events/EventSubscriber.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/view/NodeViewFactory.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace quillo {

class GameTextureManager;
class Level;
class MapGridDraw;
class NodeBase;
class NodeTrackView;
class NodeViewBase;

class LevelView {
public:
    using TrainViewMaker = NodeViewFactory::TrainViewMaker;

    // Cars get their views from trainViews; without it they have none. textures (not owned, may be
    // null) holds the train show of the level being played.
    explicit LevelView(quillo::Level& level, TrainViewMaker trainViews = {},
                       const GameTextureManager* textures = nullptr);
    ~LevelView();
    LevelView(const LevelView&) = delete;
    LevelView& operator=(const LevelView&) = delete;

    // The look of the level: board tiles take FarmImage, scenery tiles BackgroundImage. Without one the
    // view uses the train show that its GameTextureManager holds for the level being played, if any;
    // otherwise the tiles keep their templates' materials.
    void SetTrainShow(cfgTrainShow show) { _trainShow = std::move(show); }
    const cfgTrainShow* TrainShow() const { return _trainShow ? &*_trainShow : nullptr; }

    // Builds everything: board tiles, the views of every stone, piece and car, scenery tiles and
    // decorations; then places the board on the scenery and starts following the board's events.
    void LoadView(platform::SceneObject* controlAreaRoot, platform::SceneObject* elementRoot,
                  platform::SceneObject* trackRoot, platform::SceneObject* mapRoot,
                  platform::SceneObject* sceneElementRoot, platform::SceneObject* scenePriceRoot);
    // The view of one node (stone, piece or car): created, loaded and recorded in NodeViews. A node
    // that already has a view gets a new one. A piece laid in play gets its view through TrackLaidEvent.
    void LoadNode(NodeBase& node);
    // The same for a decoration.
    void LoadSceneNode(NodeBase& node);
    // Unloads every node and decoration view, stops following the model and clears the tiles.
    void UnloadView();

    // The piece a hint shows: the model of the shape at the cell, smaller and raised over the board,
    // named "HintGhost"; it goes when the board changes or another ghost comes.
    void ShowHintGhost(Vec2i cell, TrackType type);
    void ClearHintGhost();
    platform::SceneObject* HintGhost() const { return _hintGhost.Get(); }
    bool IsLoaded() const { return _loaded; }

    // Local position of a board cell (z = 0) and of a scenery cell.
    Vec3 GetNodePositionLocal(Vec2 cell) const { return _board.GetPositionLocal(cell); }
    Vec3 GetSceneNodePositionLocal(Vec2 cell) const { return _scene.GetPositionLocal(cell); }
    // The cell under the world point (x, y, 0), through the element root's local space.
    Vec2i GetIndex(Vec2 world) const;

    quillo::Level& Level() const { return *_level; }
    platform::SceneObject* ControlAreaRoot() const { return _controlAreaRoot.Get(); }
    platform::SceneObject* ElementRoot() const { return _elementRoot.Get(); }
    platform::SceneObject* TrackRoot() const { return _trackRoot.Get(); }
    platform::SceneObject* MapRoot() const { return _mapRoot.Get(); }
    platform::SceneObject* SceneElementRoot() const { return _sceneElementRoot.Get(); }
    platform::SceneObject* ScenePriceRoot() const { return _scenePriceRoot.Get(); }
    MapGridDraw* GridDraw() const { return _grid.Get(); }

    Vec2 NodeSize() const { return _board.NodeSize; }
    Vec2 CentreIndex() const { return _board.CentreIndex; }
    Vec2 SceneCentreIndex() const { return _scene.CentreIndex; }

    // The views by node.
    const std::map<const NodeBase*, NodeViewPtr>& NodeViews() const { return _nodeViews; }
    const std::map<const NodeBase*, NodeViewPtr>& SceneNodeViews() const { return _sceneNodeViews; }
    NodeViewBase* GetNodeView(const NodeBase* node) const;
    // The view of a track piece, or null.
    NodeTrackView* GetTrackView(const NodeBase* node) const;

private:
    void OnTrackLaid(TrackLaidEvent& evt);
    void OnTrackReshaped(TrackReshapedEvent& evt);
    void OnTrackSwitched(TrackSwitchedEvent& evt);
    // The colour marks were turned on or off: every piece shows its marks again.
    void OnColourMarksChanged();
    void OnTrackRailingChanged(TrackRailingChangedEvent& evt);
    void OnTrackDeleted(TrackDeletedEvent& evt);
    void PlaceBoardOnScenery();
    static void Unload(std::map<const NodeBase*, NodeViewPtr>& views);
    // Builds and loads the view of a node into views, replacing one it already has there.
    void LoadInto(std::map<const NodeBase*, NodeViewPtr>& views, NodeBase& node);

    quillo::Level* _level;
    const GameTextureManager* _textures;
    NodeViewFactory _factory;
    std::optional<cfgTrainShow> _trainShow;
    BoardSpace _board;
    BoardSpace _scene;
    platform::Ref<platform::SceneObject> _controlAreaRoot, _elementRoot, _trackRoot, _mapRoot,
        _sceneElementRoot, _scenePriceRoot;
    platform::Ref<MapGridDraw> _grid;
    std::map<const NodeBase*, NodeViewPtr> _nodeViews;
    platform::Ref<platform::SceneObject> _hintGhost;
    std::map<const NodeBase*, NodeViewPtr> _sceneNodeViews;
    EventSubscriber _subscriber;
    bool _loaded = false;
};

}  // namespace quillo
