/*
 * Keeps the scene in step with a board model. LoadView builds the tiles and the node views, then
 * board events add, refresh or drop single views until UnloadView. Views are held in two maps
 * keyed by node address, one for the board and one for decorations, and the event handlers work on
 * the board map alone. A reshape, switch, railing or delete event about a node without a view here
 * leaves the views as they are, which is how pieces of other boards are passed over.
 */
#include "gameplay/view/LevelView.h"

#include <cmath>

#include "economy/ConfigManager.h"
#include "economy/Settings.h"
#include "events/EventMgr.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/view/MapGridDraw.h"
#include "gameplay/view/NodeTrackView.h"
#include "gameplay/view/NodeViewBase.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/Scene.h"
#include "res/ResMgr.h"

namespace quillo {

LevelView::LevelView(quillo::Level& level, TrainViewMaker trainViews, const GameTextureManager* textures)
    : _level(&level), _textures(textures), _factory(*this, std::move(trainViews)) {}

LevelView::~LevelView() {
    if (_loaded) UnloadView();
}

void LevelView::LoadView(platform::SceneObject* controlAreaRoot, platform::SceneObject* elementRoot,
                         platform::SceneObject* trackRoot, platform::SceneObject* mapRoot,
                         platform::SceneObject* sceneElementRoot, platform::SceneObject* scenePriceRoot) {
    // The old views, tiles and subscriptions go before the new roots are stored, so a second load
    // does not subscribe twice.
    if (_loaded) UnloadView();
    _controlAreaRoot = controlAreaRoot;
    _elementRoot = elementRoot;
    _trackRoot = trackRoot;
    _mapRoot = mapRoot;
    _sceneElementRoot = sceneElementRoot;
    _scenePriceRoot = scenePriceRoot;
    const Vec2i size = _level->MapSize();
    // Board and scenery are grids of their own size, each with its own centre. Both are set before
    // any node loads, because the position getters answer from them.
    _board = BoardSpace::ForMap(size.x, size.y);
    _scene = BoardSpace::ForMap(_level->SceneInfo().MapX, _level->SceneInfo().MapY);
    // A show given through SetTrainShow takes precedence. The one found here is copied and
    // survives UnloadView, so later loads of this view reuse it.
    if (!_trainShow && _textures != nullptr) {
        if (const cfgTrainShow* show = _textures->GetTrainShowInfoInGame(ConfigManager::cfgTrainShow()))
            _trainShow = *show;
    }
    // Set before the building starts, so that the destructor also unloads a view whose loading was
    // broken off by an exception.
    _loaded = true;

    if (!_grid && controlAreaRoot) {
        _grid = controlAreaRoot->AddComponent<MapGridDraw>(*this);
        _grid->DrawMap(*_level);
    }
    for (const auto& node : _level->Nodes())
        LoadNode(*node);
    for (const auto& car : _level->TrainBoxs())
        LoadNode(*car);
    if (_grid) _grid->DrawScene(*_level);
    for (const auto& item : _level->SceneItems())
        LoadSceneNode(*item);
    // Has to follow DrawScene, because the board takes its position from a scenery tile.
    PlaceBoardOnScenery();
    // Following the board starts after every node has been loaded, so these handlers do not run on
    // a half-filled map.
    _subscriber.Subscribe<TrackLaidEvent>(this, &LevelView::OnTrackLaid);
    _subscriber.Subscribe<TrackReshapedEvent>(this, &LevelView::OnTrackReshaped);
    _subscriber.Subscribe<TrackSwitchedEvent>(this, &LevelView::OnTrackSwitched);
    _subscriber.Subscribe<TrackRailingChangedEvent>(this, &LevelView::OnTrackRailingChanged);
    _subscriber.Subscribe<TrackDeletedEvent>(this, &LevelView::OnTrackDeleted);
    EventMgr::On(Settings::kColourMarksChanged,
                 BusHandler::Bind(this, 1, [this] { OnColourMarksChanged(); }));
}

void LevelView::ShowHintGhost(Vec2i cell, TrackType type) {
    // Comes before the checks, so a request for an invalid cell still removes the old ghost.
    ClearHintGhost();
    platform::SceneObject* root = TrackRoot();
    if (!root || !_level->CheckIndexValid(cell)) return;
    platform::SceneObject* ghost = ResMgr::LoadRes(model::TrackModel(type), root);
    if (!ghost) return;
    ghost->SetName("HintGhost");
    Vec3 at = GetNodePositionLocal(Vec2(cell));
    at.z -= 0.3f;  // towards the camera, over a piece already in the cell
    ghost->SetLocalPosition(at);
    ghost->SetLocalScale(Vec3(0.8f));
    _hintGhost = ghost;
}

void LevelView::ClearHintGhost() {
    // The ghost may already have gone with its root; the Ref then gives null and only needs
    // resetting.
    if (platform::SceneObject* ghost = _hintGhost.Get()) ghost->scene().Destroy(ghost);
    _hintGhost.Reset();
}

void LevelView::OnColourMarksChanged() {
    for (const auto& [node, view] : _nodeViews)
        if (auto* track = dynamic_cast<NodeTrackView*>(view.get())) track->UpdateFunctionInfo(track->Track());
}

void LevelView::PlaceBoardOnScenery() {
    platform::SceneObject* mapRoot = _mapRoot.Get();
    if (!mapRoot) return;
    if (platform::SceneObject* tile = _grid ? _grid->ScenePiece(_level->SceneInfo().mapIndex) : nullptr)
        mapRoot->SetPosition(tile->position());
    // A board with an odd number of columns (rows) has its cells on half units; its root stays on whole
    // units of the scenery along that axis.
    Vec3 local = mapRoot->localPosition();
    const Vec2i size = _level->MapSize();
    // Rounds toward zero and only along an odd axis: a board of 7 columns and 6 rows at local
    // (2.5, -1.5) moves to (2, -1.5), and an x of -2.5 would become -2.
    if (size.x % 2 != 0) local.x = std::trunc(local.x);
    if (size.y % 2 != 0) local.y = std::trunc(local.y);
    local.z = -0.05f;
    mapRoot->SetLocalPosition(local);
}

void LevelView::LoadInto(std::map<const NodeBase*, NodeViewPtr>& views, NodeBase& node) {
    // The old entry must be erased first: emplace keeps an existing key, so the new view would be
    // dropped.
    if (auto it = views.find(&node); it != views.end()) {
        it->second->UnloadView();
        views.erase(it);
    }
    NodeViewPtr view = node.CreateView(_factory);
    // A node for which the factory makes no view, such as a car without a TrainViewMaker, stays
    // out of the map, and GetNodeView gives null for it.
    if (!view) return;
    view->LoadView();
    views.emplace(&node, std::move(view));
}

void LevelView::LoadNode(NodeBase& node) {
    LoadInto(_nodeViews, node);
}

void LevelView::LoadSceneNode(NodeBase& node) {
    LoadInto(_sceneNodeViews, node);
}

Vec2i LevelView::GetIndex(Vec2 world) const {
    // Without an element root the world point is taken as board-local.
    const platform::SceneObject* root = _elementRoot.Get();
    const Vec3 local = root ? root->InverseTransformPoint(Vec3(world, 0.0f)) : Vec3(world, 0.0f);
    return _board.GetIndexLocal(Vec2(local));
}

void LevelView::Unload(std::map<const NodeBase*, NodeViewPtr>& views) {
    // Taken out first, so a view that raises an event while it unloads finds the map consistent.
    auto taken = std::move(views);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    views.clear();
    for (auto& [node, view] : taken)
        view->UnloadView();
}

void LevelView::UnloadView() {
    ClearHintGhost();
    // Two lambdas cannot be compared, so the handler is identified by this and the 1; keep both
    // the same as in LoadView.
    EventMgr::Off(Settings::kColourMarksChanged, BusHandler::Bind(this, 1, [] {}));
    Unload(_nodeViews);
    Unload(_sceneNodeViews);
    _subscriber.Dispose();
    if (MapGridDraw* grid = _grid.Get()) {
        grid->Clear();
        // The drawer goes with the view, so the next view of this control area starts afresh.
        grid->scene().Destroy(grid);
    }
    _grid.Reset();
    _loaded = false;
}

NodeViewBase* LevelView::GetNodeView(const NodeBase* node) const {
    auto it = _nodeViews.find(node);
    return it == _nodeViews.end() ? nullptr : it->second.get();
}

NodeTrackView* LevelView::GetTrackView(const NodeBase* node) const {
    // Gives null both for a node without a view and for a view that is not a track view, since
    // dynamic_cast passes null through.
    return dynamic_cast<NodeTrackView*>(GetNodeView(node));
}

void LevelView::OnTrackLaid(TrackLaidEvent& evt) {
    ClearHintGhost();
    // Events reach every view of the context; only pieces of this view's board count.
    if (NodeTrack* piece = evt.Piece(); piece != nullptr && piece->GetLevel() == _level) LoadNode(*piece);
}

void LevelView::OnTrackReshaped(TrackReshapedEvent& evt) {
    ClearHintGhost();
    // The piece is dereferenced only once its view is found. Keys are addresses of real nodes, so
    // a null piece finds none.
    if (NodeTrackView* view = GetTrackView(evt.Piece())) view->UpdateView(evt.Piece()->TrackType);
}

void LevelView::OnTrackSwitched(TrackSwitchedEvent& evt) {
    ClearHintGhost();
    NodeTrackView* view = GetTrackView(evt.Piece());
    if (view == nullptr) return;
    view->UpdateView(evt.Piece()->TrackType);
    // A signal may switch a fixed junction whose colour look the rebuilt model must show.
    if (evt.BySignal()) view->UpdateFunctionInfo(*evt.Piece());
}

void LevelView::OnTrackRailingChanged(TrackRailingChangedEvent& evt) {
    if (NodeTrackView* view = GetTrackView(evt.Piece())) view->UpdateFunctionInfo(*evt.Piece());
}

void LevelView::OnTrackDeleted(TrackDeletedEvent& evt) {
    ClearHintGhost();
    auto it = _nodeViews.find(evt.Node());
    if (it == _nodeViews.end()) return;
    // The view leaves the map before it unloads, so an event raised meanwhile no longer reaches
    // it. The node serves only as a key and is not dereferenced here.
    NodeViewPtr view = std::move(it->second);
    _nodeViews.erase(it);
    view->UnloadView();
}

}  // namespace quillo
