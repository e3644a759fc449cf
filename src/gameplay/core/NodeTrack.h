#pragma once
// A track piece: its shape and exits, what it does (button, tunnel, railing, switching junction), and
// the rules that change it in play: reshaping when a drag runs through it, switching a junction, and
// reacting to colour signals.

#include <vector>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/Direction.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/ITrackView.h"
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
    // pointing back are kept, a lone exit becomes a straight, and four exits lose one. Values that are
    // not one of the four sides are ignored.
    void AddExit(quillo::Direction d);

    bool HasExitDirection(quillo::Direction d) const;

    // The side a car leaves by when it comes in through side `entry`.
    quillo::Direction GetExitDirection(quillo::Direction entry) const;

    // Switches a junction: by tap (isbutton false) only when the piece is not fixed; from a colour
    // signal (isbutton true) also when it is.
    void OnNodeClick(bool isbutton) override;

    // A colour signal: switching junctions and railings of that colour react.
    void OnTrackNodeClick(TrackNodeClickEvent& evt);

    // The view that follows this piece, or nullptr.
    void SetView(ITrackView* view) { _view = view; }
    ITrackView* GetView() const { return _view; }

    // Set while a colour signal is switching this junction, so the view also re-applies its colour.
    bool IsFixedChange() const { return _fixedChange; }

private:
    void PlaySound(const char* clip) const;

    bool _fixedChange = false;
    ITrackView* _view = nullptr;
};

}  // namespace quillo
