#pragma once
// The view of a track piece: the model of its shape under the track root, in the fixed or the laid
// look, with its function look (button, tunnel, railing, switching junction colour); the railway
// engine when the piece lies in the exit cell. The board view calls it when the piece's events say so:
// it rebuilds the model when the shape changes and re-applies the function look when a signal
// changes it.

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/view/NodeViewBase.h"

namespace quillo::platform {
class Spline;
}

namespace quillo {

class NodeTrack;

class NodeTrackView : public NodeViewBase {
public:
    NodeTrackView(NodeTrack& node, quillo::LevelView& levelView);
    ~NodeTrackView() override;

    void LoadView() override;
    void UnloadView() override;

    // Destroys the model and builds the model of the new shape (fixed look kept), with the function
    // look and, for a prop piece, the prop rails again; plays "ChangeEffect". The engine stays.
    void UpdateView(TrackType type);
    // Re-applies the look of the piece's function (button, tunnel, railing state, switch colour).
    void UpdateFunctionInfo(NodeTrack& node);

    // The child curve "Left", "Right", "Up" or "Down"; null for any other value.
    platform::Spline* GetSplineByExitDirection(Direction direction) const;

    NodeTrack& Track() const;
    // The engine this view created (the piece lies in the exit cell), or null.
    platform::SceneObject* RailwayEngine() const { return _railwayEngine.Get(); }

private:
    void BuildModel(TrackType type);
    void CreateRailwayEngine();
    // Tunnel curves end (the mouth's) and start (the other side's) in the middle of the cell.
    void ApplyTunnelCurves();
    void PlayEffect(const char* name) const;

    platform::Ref<platform::SceneObject> _railwayEngine;
};

}  // namespace quillo
