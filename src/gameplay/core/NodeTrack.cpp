/*
 * Changes a track piece during play: a drag can reshape it, a tap or a signal of its colour can
 * switch a junction, and such a signal can also toggle a railing. The routing functions supply the
 * shape rules, and the code here stores their results in TrackType and Exits. Fields are written
 * first and the event is sent afterwards, so handlers already read the new state.
 */
#include "gameplay/core/NodeTrack.h"

#include <algorithm>

#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/Routing.h"

namespace quillo {

NodeTrack::NodeTrack(Vec2i index, quillo::TrackType type, TrackFunctionType functionType,
                     quillo::Direction tunnelDirection, quillo::TrackColor color, bool railingOpen,
                     bool fixed)
    : NodeBase(index),
      IsFixed(fixed),
      TrackType(type),
      Exits(routing::ExitVector(type)),
      IsRailingOpen(railingOpen),
      FunctionType(functionType),
      TunnelDirection(tunnelDirection),
      TrackColor(color) {
    _subscriber.Subscribe<TrackNodeClickEvent>(this, &NodeTrack::OnTrackNodeClick);
}

bool NodeTrack::CanAddExit(quillo::Direction d) const {
    return routing::IsSide(d) && !HasExitDirection(d);
}

void NodeTrack::AddExit(quillo::Direction d) {
    if (!CanAddExit(d)) return;
    // The sides where a neighbouring piece points back at this one.
    routing::SideSet connected;
    // Outside a level there are no neighbours to ask, so `connected` stays empty. An exit to the
    // Right counts only when the piece on that side has an exit to the Left.
    if (const Level* level = GetLevel()) {
        for (const quillo::Direction e : Exits) {
            const NodeTrack* neighbour = level->GetTrackNodeByIndex(Index + routing::Step(e));
            if (neighbour != nullptr && neighbour->HasExitDirection(routing::Opposite(e))) connected.Add(e);
        }
    }
    const std::optional<routing::Reshaped> reshaped = routing::Reshape(Exits, d, connected);
    if (!reshaped) return;
    Exits = reshaped->exits.ToVector();
    TrackType = reshaped->type;

    DispatchEvent<TrackReshapedEvent>(this);
}

void NodeTrack::RestoreShape(quillo::TrackType type, std::vector<quillo::Direction> exits, bool switched) {
    // Nothing is checked here, so the caller must pass exits that belong to the type.
    TrackType = type;
    Exits = std::move(exits);
    if (switched) {
        DispatchEvent<TrackSwitchedEvent>(this, false);
    } else {
        DispatchEvent<TrackReshapedEvent>(this);
    }
}

bool NodeTrack::HasExitDirection(quillo::Direction d) const {
    return std::find(Exits.begin(), Exits.end(), d) != Exits.end();
}

quillo::Direction NodeTrack::GetExitDirection(quillo::Direction entry) const {
    return routing::ExitFor(TrackType, entry);
}

bool NodeTrack::CanSwitchByTap() const {
    return !IsFixed && routing::IsJunction(TrackType);
}

void NodeTrack::OnNodeClick(bool isbutton) {
    // The flag is cleared on this path too; otherwise a signal reaching a non-junction would mark
    // a later tap as a signal.
    if ((IsFixed && !isbutton) || !routing::IsJunction(TrackType)) {
        _fixedChange = false;
        return;
    }
    PlaySound("RailSwitch");
    TrackType = routing::SwitchedType(TrackType);
    DispatchEvent<TrackSwitchedEvent>(this, _fixedChange);
    _fixedChange = false;
}

void NodeTrack::OnTrackNodeClick(TrackNodeClickEvent& evt) {
    if (evt.Color() != TrackColor) return;
    switch (FunctionType) {
        case TrackFunctionType::ChangeTrack:
            // Must be set before the call, which passes the flag on in the event and then clears
            // it.
            _fixedChange = true;
            OnNodeClick(true);
            break;
        case TrackFunctionType::Railing:
            IsRailingOpen = !IsRailingOpen;
            DispatchEvent<TrackRailingChangedEvent>(this);
            // Sent on opening only, after the railing event.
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
