#pragma once
// The part of a track piece's view that the piece drives. The view attaches itself with
// NodeTrack::SetView when it loads and detaches (SetView(nullptr)) when it unloads.

#include "gameplay/core/TrackType.h"

namespace quillo {

class NodeTrack;

class ITrackView {
public:
    virtual ~ITrackView() = default;
    // Rebuilds the model for a new shape.
    virtual void UpdateView(TrackType type) = 0;
    // Re-applies the look of the piece's function (button, tunnel, railing state, switch colour).
    virtual void UpdateFunctionInfo(NodeTrack& node) = 0;
};

}  // namespace quillo
