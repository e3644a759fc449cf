#include "gameplay/core/NodeTrack.h"

#include <algorithm>

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/TrackManager.h"

namespace quillo {

namespace {

bool IsSide(Direction d) {
    return d == Direction::Left || d == Direction::Right || d == Direction::Up || d == Direction::Down;
}

bool Contains(const std::vector<Direction>& list, Direction d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// When a reshape would give a piece all four exits, the new exit decides which one goes.
Direction DroppedForFourExits(Direction added) {
    switch (added) {
        case Direction::Left:
            return Direction::Down;
        case Direction::Right:
            return Direction::Up;
        case Direction::Up:
            return Direction::Right;
        default:
            return Direction::Left;  // Down
    }
}

}  // namespace

NodeTrack::NodeTrack(Vec2i index, quillo::TrackType type, TrackFunctionType functionType,
                     quillo::Direction tunnelDirection, quillo::TrackColor color, bool railingOpen,
                     bool fixed)
    : NodeBase(index),
      IsFixed(fixed),
      TrackType(type),
      Exits(TrackManager::InitExits(type)),
      IsRailingOpen(railingOpen),
      FunctionType(functionType),
      TunnelDirection(tunnelDirection),
      TrackColor(color) {
    _subscriber.Subscribe<TrackNodeClickEvent>(this, &NodeTrack::OnTrackNodeClick);
}

bool NodeTrack::CanAddExit(quillo::Direction d) const {
    return IsSide(d) && !HasExitDirection(d);
}

void NodeTrack::AddExit(quillo::Direction d) {
    if (!CanAddExit(d)) return;
    Exits.push_back(d);
    _exitsCache.clear();
    _exitsCache.push_back(d);

    // Keep the exits that meet a neighbouring piece pointing back; the new exit always stays.
    const Level* level = GetLevel();
    for (const quillo::Direction e : Exits) {
        if (Contains(_exitsCache, e) || level == nullptr) continue;
        const NodeTrack* neighbour = level->GetTrackNodeByIndex(Index + DirectionUtility::GetVector(e));
        if (neighbour != nullptr && neighbour->HasExitDirection(DirectionManager::GetNegativeDirection(e))) {
            _exitsCache.push_back(e);
        }
    }
    Exits.clear();

    if (_exitsCache.size() == 1) _exitsCache.push_back(DirectionManager::GetNegativeDirection(d));
    if (_exitsCache.size() == 4) {
        const quillo::Direction dropped = DroppedForFourExits(_exitsCache.front());
        _exitsCache.erase(std::find(_exitsCache.begin(), _exitsCache.end(), dropped));
    }
    Exits = _exitsCache;
    TrackType = TrackManager::GetTrackTypeByExits(Exits);

    DispatchEvent<TrackReshapedEvent>(this);
}

bool NodeTrack::HasExitDirection(quillo::Direction d) const {
    return Contains(Exits, d);
}

quillo::Direction NodeTrack::GetExitDirection(quillo::Direction entry) const {
    return TrackManager::GetExitDirection(TrackType, entry);
}

bool NodeTrack::CanSwitchByTap() const {
    return !IsFixed && TrackManager::IsJunction(TrackType);
}

void NodeTrack::OnNodeClick(bool isbutton) {
    if ((IsFixed && !isbutton) || !TrackManager::IsJunction(TrackType)) {
        _fixedChange = false;
        return;
    }
    PlaySound("RailSwitch");
    TrackType = TrackManager::GetSwitchedType(TrackType);
    DispatchEvent<TrackSwitchedEvent>(this, _fixedChange);
    _fixedChange = false;
}

void NodeTrack::OnTrackNodeClick(TrackNodeClickEvent& evt) {
    if (evt.Color() != TrackColor) return;
    switch (FunctionType) {
        case TrackFunctionType::ChangeTrack:
            _fixedChange = true;
            OnNodeClick(true);
            break;
        case TrackFunctionType::Railing:
            IsRailingOpen = !IsRailingOpen;
            DispatchEvent<TrackRailingChangedEvent>(this);
            if (IsRailingOpen) DispatchEvent<TrainBoxMoveEvent>();
            break;
        default:
            break;
    }
}

void NodeTrack::PlaySound(const char* clip) const {
    const Level* level = GetLevel();
    if (level == nullptr) return;
    if (ILevelHost* host = level->GetHost()) host->PlaySound(clip);
}

}  // namespace quillo
