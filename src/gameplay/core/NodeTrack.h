#pragma once
// A track piece: its shape and exits, what it does (button, tunnel, railing, switching junction), and
// the rules that change it in play: reshaping when a drag runs through it, switching a junction, and
// reacting to colour signals. Every change raises a board event (TrackReshapedEvent,
// TrackSwitchedEvent, TrackRailingChangedEvent); the board view follows those and nothing else.

#include <vector>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/Direction.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/core/TrackType.h"

namespace quillo {

class NodeTrack : public NodeBase {
public:
    // Exits come from the shape. The piece listens for colour signals from its creation on.
    NodeTrack(Vec2i index, quillo::TrackType type, TrackFunctionType functionType,
              quillo::Direction tunnelDirection, quillo::TrackColor color, bool railingOpen, bool fixed);

    bool IsFixed;  // placed by the level designer and locked: no reshaping, tap switching or deleting
    quillo::TrackType TrackType;
    std::vector<quillo::Direction> Exits;  // always the exit set of TrackType, possibly in another order
    bool IsRailingOpen;
    TrackFunctionType FunctionType;
    quillo::Direction TunnelDirection;  // a tunnel's mouth: the side facing the board
    quillo::TrackColor TrackColor;
    bool IsPropTrack = false;  // laid from the prop supply rather than the level's budget

    NodeViewPtr CreateView(INodeViewFactory& factory) override { return factory.CreateTrackView(*this); }

    // Adds an exit towards side d and reshapes the piece: only exits that meet a neighbouring piece
    // pointing back are kept, a lone exit becomes a straight, and four exits lose one; then raises
    // TrackReshapedEvent. Values that are not one of the four sides, and sides the piece already has
    // an exit towards, change nothing (see CanAddExit).
    void AddExit(quillo::Direction d);
    // Whether AddExit(d) would reshape the piece: d is a side and not yet an exit.
    bool CanAddExit(quillo::Direction d) const;

    bool HasExitDirection(quillo::Direction d) const;

    // The side a car leaves by when it comes in through side `entry`.
    quillo::Direction GetExitDirection(quillo::Direction entry) const;

    // Switches a junction: by tap (isbutton false) only when the piece is not fixed; from a colour
    // signal (isbutton true) also when it is.
    void OnNodeClick(bool isbutton) override;

    // A colour signal: switching junctions and railings of that colour react.
    void OnTrackNodeClick(TrackNodeClickEvent& evt);

    // Gives the piece back a shape and exit order it had (an undo of a reshape or a switch) and raises
    // TrackSwitchedEvent for a switch, otherwise TrackReshapedEvent.
    void RestoreShape(quillo::TrackType type, std::vector<quillo::Direction> exits, bool switched);

    // Whether a tap switches the piece: a junction that is not fixed.
    bool CanSwitchByTap() const;

    // Set while a colour signal is switching this junction.
    bool IsFixedChange() const { return _fixedChange; }

private:
    void PlaySound(const char* clip) const;

    bool _fixedChange = false;
};

}  // namespace quillo
