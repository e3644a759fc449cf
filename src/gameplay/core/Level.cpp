/*
 * Owns the nodes, cars and scenery of a board and keeps the cell map, which holds plain pointers
 * into the owned nodes, in step with them. Init sizes the map and resets the counters, then Setup
 * fills it. Laying and restoring a piece both end in NoteLaid, which charges a counter that
 * RemoveTrack later refunds. Cars never enter the map, so a cell with only a car in it counts as
 * empty.
 */
#include "gameplay/core/Level.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/NodeSceneItem.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/StarRating.h"

namespace quillo {

namespace {

void CheckSize(const char* name, std::int32_t value) {
    if (value < 0) {
        throw std::invalid_argument(std::string(name) + ": board size " + std::to_string(value) +
                                    " is negative");
    }
}

}  // namespace

Level::Level() = default;

// CleanUp leaves the scenery alone, so its items get their OnDestroy here.
Level::~Level() {
    CleanUp();
    for (auto& item : _sceneItems)
        item->OnDestroy();
}

void Level::Init(const cfgLevelData& config, const MapInfo& map, const quillo::SceneInfo& scene,
                 std::int32_t levelDataIndex) {
    // All checks run before anything is changed, so a throw leaves the current board as it was.
    // Each side is tested by itself because two negative sizes would give a positive product.
    CheckSize("MapX", map.MapX);
    CheckSize("MapY", map.MapY);
    // Multiplied in 64 bits: 100000 x 100000 is 10000000000, which would overflow an int32 before
    // the limit could reject it.
    const std::int64_t cells = static_cast<std::int64_t>(map.MapX) * map.MapY;
    if (cells > kMaxCells) {
        throw std::invalid_argument("MapX, MapY: board of " + std::to_string(map.MapX) + " x " +
                                    std::to_string(map.MapY) + " cells is larger than " +
                                    std::to_string(kMaxCells) + " cells");
    }
    // Has to happen before _mapSize and _nodeMap change, because CleanUp uses both to find the
    // cells of the old nodes.
    if (!_nodes.empty() || !_trainBoxs.empty()) CleanUp();

    _levelData = config;
    _sceneInfo = scene;
    _levelDataIndex = levelDataIndex;
    _trackNumber = config.RailNum;
    _mapSize = Vec2i{map.MapX, map.MapY};
    _nodeMap.assign(static_cast<std::size_t>(cells), nullptr);
    _destination = Vec2i{map.ExitX, map.ExitY};
    _targetNumber = 0;
    _propTrackUsing = 0;
    _useSteps = 0;
    _addTrackTimes = 0;
    _starNum = 0;
    _arrived.clear();
}

void Level::Setup(std::vector<std::unique_ptr<NodeBase>> nodes) {
    _nodes.reserve(_nodes.size() + nodes.size());
    for (auto& node : nodes) {
        if (!node) continue;
        node->_level = this;
        // A node off the board is still owned and destroyed with the others, but lookups by cell
        // won't find it.
        if (CheckIndexValid(node->Index)) Cell(node->Index) = node.get();
        _nodes.push_back(std::move(node));
    }
    for (auto& car : _trainBoxs) {
        if (car) car->_level = this;
    }

    for (auto& item : _sceneItems)
        item->OnDestroy();
    _sceneItems.clear();
    _sceneItems.reserve(_sceneInfo.SceneObjects.size());
    for (const SceneObject& object : _sceneInfo.SceneObjects) {
        _sceneItems.push_back(std::make_unique<NodeSceneItem>(object.Position, object.SceneType,
                                                              object.OffSetPosition, object.OffSetRotation));
    }
}

bool Level::CheckIndexValid(Vec2i index) const {
    return index.x >= 0 && index.x < _mapSize.x && index.y >= 0 && index.y < _mapSize.y;
}

NodeBase*& Level::Cell(Vec2i index) {
    // With MapY 5, cell (2, 3) is at 2 * 5 + 3 = 13. There is no bounds check, so callers test
    // CheckIndexValid first.
    return _nodeMap[static_cast<std::size_t>(index.x) * static_cast<std::size_t>(_mapSize.y) +
                    static_cast<std::size_t>(index.y)];
}

NodeBase* Level::GetNodeByIndex(Vec2i index) const {
    if (!CheckIndexValid(index)) return nullptr;
    return const_cast<Level*>(this)->Cell(index);
}

NodeTrack* Level::GetTrackNodeByIndex(Vec2i index) const {
    // The cast gives nullptr both for an empty cell and for a node of another kind, such as a
    // stone.
    return dynamic_cast<NodeTrack*>(GetNodeByIndex(index));
}

NodeTrack* Level::AddTrack(Vec2i index, TrackType defaultType, bool isFixed) {
    // Without a host the piece is charged to the budget.
    const bool prop = _host != nullptr && _host->CurrentOperatingStatus() == OperatingStatus::UsingProp;
    return AddTrack(index, defaultType, isFixed, prop);
}

NodeTrack* Level::AddTrack(Vec2i index, TrackType defaultType, bool isFixed, bool isProp) {
    // The validity test must stay on the left, as Cell would index outside the map for a cell off
    // the board.
    if (!CheckIndexValid(index) || Cell(index) != nullptr) return nullptr;

    auto piece = std::make_unique<NodeTrack>(index, defaultType, TrackFunctionType::Normal, Direction::Down,
                                             TrackColor::Color_1, false, isFixed);
    piece->IsPropTrack = isProp;
    piece->_level = this;
    NodeTrack* laid = piece.get();
    _nodes.push_back(std::move(piece));
    Cell(index) = laid;

    return NoteLaid(laid);
}

bool Level::RemoveTrack(NodeTrack* piece) {
    if (piece == nullptr) return false;
    auto it =
        std::find_if(_nodes.begin(), _nodes.end(), [piece](const auto& node) { return node.get() == piece; });
    if (it == _nodes.end()) return false;

    PlaySound("Shovel");
    ++_useSteps;
    // IsPropTrack was fixed when the piece was laid, so the refund goes to the counter that paid
    // even if the tool mode has changed since.
    if (piece->IsPropTrack) {
        --_propTrackUsing;
    } else {
        ++_trackNumber;
    }

    // Runs while the piece still has its level and its cell, before it is detached.
    piece->OnDestroy();
    // Keeps the piece alive until the function returns, so listeners of TrackDeletedEvent can
    // still read it although the board no longer holds it.
    std::unique_ptr<NodeBase> removed = std::move(*it);
    _nodes.erase(it);
    // A piece hidden behind a later node in the same cell leaves that node in place.
    if (CheckIndexValid(piece->Index) && Cell(piece->Index) == piece) Cell(piece->Index) = nullptr;
    piece->_level = nullptr;

    DispatchEvent<TrackDeletedEvent>(static_cast<NodeBase*>(piece));
    return true;
}

NodeTrack* Level::RestoreTrack(std::unique_ptr<NodeTrack> piece, std::size_t position) {
    if (!piece || !CheckIndexValid(piece->Index) || Cell(piece->Index) != nullptr) return nullptr;
    piece->_level = this;
    NodeTrack* laid = piece.get();
    // The position is capped at the end of the list: position 9 among 4 nodes inserts at 4.
    _nodes.insert(_nodes.begin() + static_cast<std::ptrdiff_t>(std::min(position, _nodes.size())),
                  std::move(piece));
    Cell(laid->Index) = laid;

    return NoteLaid(laid);
}

// A piece laid or put back: the counter charged is the one a later removal refunds.
NodeTrack* Level::NoteLaid(NodeTrack* laid) {
    PlaySound("RailPaved");
    if (laid->IsPropTrack) {
        ++_propTrackUsing;
    } else {
        // Nothing stops this at zero: laying with 0 left gives -1, and UsedTrackNumber then
        // exceeds RailNum.
        --_trackNumber;
    }
    // Removals also raise _useSteps, but only laying raises _addTrackTimes: lay, remove, lay gives
    // 3 and 2.
    ++_useSteps;
    ++_addTrackTimes;
    DispatchEvent<TrackNumberChangeEvent>();
    DispatchEvent<TrackLaidEvent>(laid);
    return laid;
}

std::size_t Level::NodePosition(const NodeBase* node) const {
    auto it =
        std::find_if(_nodes.begin(), _nodes.end(), [node](const auto& own) { return own.get() == node; });
    return static_cast<std::size_t>(it - _nodes.begin());
}

bool Level::ReachTargetPoint(NodeTrain* car) {
    const auto carCount = static_cast<std::int32_t>(_trainBoxs.size());
    const bool isOurs = std::any_of(_trainBoxs.begin(), _trainBoxs.end(),
                                    [car](const auto& own) { return car != nullptr && own.get() == car; });
    const bool counted = std::find(_arrived.begin(), _arrived.end(), car) != _arrived.end();
    // A null, foreign or repeated car raises no event and just gets the current state. With no
    // cars at all that is true, as 0 >= 0.
    if (!isOurs || counted) return _targetNumber >= carCount;

    _arrived.push_back(car);
    ++_targetNumber;
    DispatchEvent<PutTrainBoxInRailwayEngineEvent>(car);
    return _targetNumber >= carCount;
}

std::int32_t Level::CalculateStarNumber() const {
    // With RailNum 10 and 4 pieces left, 6 are rated; prop pieces don't lower the result.
    return GetStarNumberByUsedTracks(UsedTrackNumber(), _levelData.StarRating);
}

void Level::CleanUp() {
    for (auto& node : _nodes) {
        node->OnDestroy();
        // Clears the cell only if it still points to this node, since a later node may have taken
        // the same index.
        if (CheckIndexValid(node->Index) && Cell(node->Index) == node.get()) Cell(node->Index) = nullptr;
        node->_level = nullptr;
    }
    for (auto& car : _trainBoxs) {
        if (!car) continue;
        car->OnDestroy();
        car->_level = nullptr;
    }
    _nodes.clear();
    _trainBoxs.clear();
    // Holds plain pointers to the cars just destroyed, so it has to be emptied with them.
    _arrived.clear();
}

void Level::PlaySound(const char* clip) const {
    if (_host != nullptr) _host->PlaySound(clip);
}

}  // namespace quillo
