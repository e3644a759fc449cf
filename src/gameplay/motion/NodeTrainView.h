#pragma once
// The view of one car: its body, driven along the curves of the track-piece models by a spline
// controller. The body leads; each time it passes onto the next curve the car's model advances one
// cell (TrainMotion::UpdateIndex) and the view joins the curve after it, so the way ahead is always
// joined one piece in advance.
//
// The view follows its car's events: TrainBoxMovingEvent starts the body (or stops it at once when
// nothing can be entered), TrainBoxAddMovePointEvent joins the next curve, TrainBoxMoveStopEvent stops
// the body as the car's state says, and TrainBoxMoveEvent (a railing opened) restarts a waiting car.
// Events of other cars are ignored. The body is the view's model.

#include <vector>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/Direction.h"
#include "gameplay/core/INodeViewFactory.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/NodeViewBase.h"
#include "platform/Object.h"
#include "platform/spline/SplineController.h"

namespace quillo::platform {
class SceneObject;
class Spline;
class SplinePoint;
}  // namespace quillo::platform

namespace quillo {

class Level;
class NodeTrack;
class NodeTrain;
class TrainMotion;

class NodeTrainView : public NodeViewBase {
public:
    static constexpr const char* kTemplate = "GameElements/Train/TrainBox";
    static constexpr float kSpeed = 3.6f;             // units per second
    static constexpr float kStartPosition = 0.5f;     // along the first curve: the middle of the car's cell
    static constexpr float kCurveCorrection = 0.02f;  // the body steps back this much on every new curve
    static constexpr float kStopPosition = 0.5f;      // a car whose track ends stops here on its last curve

    // The view registers with motion while loaded.
    NodeTrainView(NodeTrain& car, quillo::LevelView& levelView, TrainMotion& motion);
    ~NodeTrainView() override;

    // The car views of a board view (its TrainViewMaker), moved by motion.
    static LevelView::TrainViewMaker MakerFor(TrainMotion& motion);
    // The motion is going away before the view: from now on the view moves nothing.
    void DetachMotion() { _motion = nullptr; }

    // Builds the body under the element root at the car's cell, turned for its direction, with its
    // number sprite, contact handler and a disabled controller at the start position; subscribes to
    // the car events. Loading twice does nothing.
    void LoadView() override;
    // Releases the subscriptions, destroys the body and drops the controller's listeners.
    void UnloadView() override;

    NodeTrain& Car() const { return _car; }
    platform::SceneObject* Body() const { return Model(); }
    platform::SplineController* Controller() const { return _controller.Get(); }
    // The curve the body is on or will run onto next: the last one joined.
    platform::Spline* CurrentCurve() const;

    // Connects the last points of both curves with the join point in one connection and makes each of
    // them follow up to it. False (nothing changed) when a curve is missing or has no points.
    static bool CreateConnect(platform::Spline* first, platform::Spline* second, platform::SplinePoint* join);

    // Per-frame work driven by TrainMotion: mending joins to rebuilt piece models before the bodies
    // move, and stopping at the end of the track after they moved.
    void MendCurves();
    void CheckTrackEnd();

    // Event handlers.
    void OnTrainBoxMoving(TrainBoxMovingEvent& evt);
    void OnTrainBoxAddMovePoint(TrainBoxAddMovePointEvent& evt);
    void OnTrainBoxMoveStop(TrainBoxMoveStopEvent& evt);
    void OnTrainBoxMove(TrainBoxMoveEvent& evt);

private:
    // One curve on the way ahead: the body's curve first, the current curve last.
    struct Leg {
        platform::Ref<platform::Spline> curve;
        NodeTrack* piece = nullptr;  // whose model carries it (null when not known)
        Direction side = Direction::None;
    };

    void StartBody(NodeTrack* next);
    void JoinNextCurve();
    // Joins the end of `from` to the first point of `to`, by the junction rule when the car leaves a
    // junction (heading) through its common side, else point to point. force: also when the end point
    // is already connected (to a curve that has gone).
    void Join(const Leg& from, NodeTrack* cellPiece, Direction heading, platform::Spline* to, bool force);
    void OnSplineChanged(platform::SplineController& controller);
    void EnableController();
    void ResetLegsToBody();
    // The curve of a piece's model named after a side, or null.
    platform::Spline* TrackCurve(const NodeTrack& piece, Direction side) const;

    NodeTrain& _car;
    TrainMotion* _motion;
    platform::Ref<platform::SplineController> _controller;
    std::vector<Leg> _legs;
    bool _listenerAdded = false;
    // No piece lies beyond the current curve: the car stops in its middle.
    bool _trackEndsAhead = false;
    bool _loaded = false;
};

}  // namespace quillo
