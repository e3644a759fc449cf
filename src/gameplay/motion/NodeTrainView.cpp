/*
 * Moves one car's body along the spline curves of the track pieces and keeps that body in step
 * with the car's model. LoadView builds the body and leaves its spline controller disabled; a
 * moving event starts it, and each further piece adds a leg, a curve joined to the one before.
 * When the controller changes curve, the passed legs are dropped and TrainMotion is told to update
 * the car's index. CheckTrackEnd stops a car whose way ends, and MendCurves repairs the legs after
 * track models were rebuilt under them. The legs must stay in travel order, with the body's curve
 * first.
 */
#include "gameplay/motion/NodeTrainView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/Routing.h"
#include "gameplay/motion/TrackAhead.h"
#include "gameplay/motion/TrailBox.h"
#include "gameplay/motion/TrainMotion.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/NodeTrackView.h"
#include "gameplay/view/TrainBoxPlacement.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/KeepUpright.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/Spline.h"

namespace quillo {

using platform::Ref;
using platform::Spline;
using platform::SplineConnection;
using platform::SplineController;
using platform::SplinePoint;

namespace {

constexpr glm::vec4 kNumberColor{0.16f, 0.13f, 0.12f, 1.0f};

// Gives null for a missing or empty curve, so callers can pass on a failed lookup and test only
// the point.
SplinePoint* FirstPoint(const Spline* curve) {
    return curve != nullptr && curve->pointCount() > 0 ? curve->point(0) : nullptr;
}

SplinePoint* LastPoint(const Spline* curve) {
    return curve != nullptr && curve->pointCount() > 0 ? curve->point(curve->pointCount() - 1) : nullptr;
}

// The number on the roof plate (counted from 1), in bold digits that stay upright however the car turns.
void ShowCarNumber(platform::SceneObject& anchor, int shown) {
    auto mesh = std::make_shared<const platform::Mesh>(models::NumberMesh(shown, 0.3f, -0.01f, kNumberColor));
    if (auto* renderer = anchor.GetComponent<platform::MeshRenderer>()) {
        renderer->SetMesh(std::move(mesh));
        renderer->SetSharedMaterial(nullptr);
    } else {
        anchor.AddComponent<platform::MeshRenderer>(std::move(mesh), nullptr);
    }
    if (!anchor.GetComponent<platform::KeepUpright>()) anchor.AddComponent<platform::KeepUpright>();
}

// A missing piece counts as not closed, so callers have to test for null themselves.
bool IsClosedRailing(const NodeTrack* piece) {
    return piece != nullptr && piece->FunctionType == TrackFunctionType::Railing && !piece->IsRailingOpen;
}

}  // namespace

NodeTrainView::NodeTrainView(NodeTrain& car, quillo::LevelView& levelView, TrainMotion& motion)
    : NodeViewBase(car, levelView), _car(car), _motion(&motion) {}

// Does nothing further if the view was already unloaded, because UnloadView checks _loaded.
NodeTrainView::~NodeTrainView() {
    UnloadView();
}

// The maker refers to motion without owning it, so motion must outlive both the maker and the
// views it makes.
LevelView::TrainViewMaker NodeTrainView::MakerFor(TrainMotion& motion) {
    return [&motion](NodeTrain& car, quillo::LevelView& levelView) {
        return MakeNodeView<NodeTrainView>(car, levelView, motion);
    };
}

// Looks the curve up in the piece's present view on each call, which is how MendCurves gets the
// new curve after a rebuild. Null when the piece has no view.
platform::Spline* NodeTrainView::TrackCurve(const NodeTrack& piece, Direction side) const {
    const NodeTrackView* view = LevelView().GetTrackView(&piece);
    return view != nullptr ? view->GetSplineByExitDirection(side) : nullptr;
}

// The curve of the last leg, the furthest one joined. It can lie ahead of the curve the body is
// on, which is controller->spline(). Null also when that curve has since been destroyed.
Spline* NodeTrainView::CurrentCurve() const {
    return _legs.empty() ? nullptr : _legs.back().curve.Get();
}

// Builds the body under the level's element root, then the controller, and only then subscribes
// and registers, so events and the movement find a complete view. A second call without an unload
// between does nothing.
void NodeTrainView::LoadView() {
    if (_loaded) return;
    _loaded = true;
    NodeViewBase::LoadView();
    if (_motion == nullptr) return;
    platform::Runtime& runtime = _motion->Scope().Runtime();
    platform::SceneObject* root = LevelView().ElementRoot();
    platform::SceneObject* body = runtime.resources().Instantiate(kTemplate, runtime.scene(), root);
    if (body == nullptr) {
        // The run still works without the model's looks; without its collider the car touches nothing.
        platform::Log::Error(std::string("car view: no template \"") + kTemplate + "\"");
        body = runtime.scene().CreateObject("TrainBox", root);
    }
    _model = body;
    body->SetName(CellName(_car.Index));
    body->SetLocalPosition(LevelView().GetNodePositionLocal(Vec2(_car.Index)));
    // A car without a direction keeps the rotation its template gave it.
    try {
        body->SetLocalEulerAngles(TrainBoxPlacement::GetRotationByDirection(_car.Direction));
    } catch (const std::out_of_range&) {
        platform::Log::Warning("car view: car " + std::to_string(_car.Number) + " has no direction");
    }
    if (platform::SceneObject* number = body->Find("IndexRenderer"))
        ShowCarNumber(*number, _car.Number + 1);  // players count cars from 1
    if (const cfgTrainShow* show = LevelView().TrainShow()) {
        if (platform::MaterialPtr material = runtime.materials().Find(show->TrainCarImage)) {
            if (auto* renderer = body->GetComponent<platform::MeshRenderer>())
                renderer->SetSharedMaterial(material);
        }
    }

    body->AddComponent<TrailBox>(*_motion)->CacheNodeTrainInfo(_car);

    SplineController* controller = body->AddComponent<SplineController>();
    controller->SetSpeed(kSpeed);
    // Clamp holds the body at the end of a curve with no follow-up, which CheckTrackEnd then sees
    // through atEnd.
    controller->SetEndMode(platform::SplineEndMode::Clamp);
    controller->SetCaching(true);
    controller->SetUpdateMode(platform::SplineUpdateMode::EveryFrame);
    // Without follow-ups the body would not pass from one curve to the next through the joins made
    // in Join.
    controller->SetFollowUps(true);
    controller->SetPosition(kStartPosition);
    // Stays off until StartBody has found a way on.
    controller->SetEnabled(false);
    _controller = controller;

    _subscriber.Subscribe<TrainBoxMovingEvent>(this, &NodeTrainView::OnTrainBoxMoving);
    _subscriber.Subscribe<TrainBoxAddMovePointEvent>(this, &NodeTrainView::OnTrainBoxAddMovePoint);
    _subscriber.Subscribe<TrainBoxMoveStopEvent>(this, &NodeTrainView::OnTrainBoxMoveStop);
    _subscriber.Subscribe<TrainBoxMoveEvent>(this, &NodeTrainView::OnTrainBoxMove);
    _motion->Register(this);
}

// Undoes LoadView. The movement forgets this view first, then the body is cut loose, and the
// references and legs are cleared last because the steps before still need them.
void NodeTrainView::UnloadView() {
    if (!_loaded) return;
    _loaded = false;
    NodeViewBase::UnloadView();
    if (_motion != nullptr) _motion->Unregister(this);
    // The listener holds this view's address, and the controller lives on until the body is
    // destroyed, so it must not be left to call back.
    if (SplineController* controller = _controller.Get()) controller->RemoveAllSplineChangedListeners();
    if (platform::SceneObject* body = Model()) {
        // The body goes at the end of the frame; until then it must neither move nor touch anything,
        // and its contact handler lets go of the car, which may be destroyed before the body.
        if (auto* trail = body->GetComponent<TrailBox>()) trail->Unbind();
        Retire(body);
    }
    _model.Reset();
    _controller.Reset();
    _legs.clear();
    // The next load creates a new controller, which needs its own listener.
    _listenerAdded = false;
    _trackEndsAhead = false;
}

// --- starting, joining, stopping ---

void NodeTrainView::OnTrainBoxMoving(TrainBoxMovingEvent& evt) {
    // The event also arrives for other cars, so each view answers only to its own.
    if (evt.TrainBox() != &_car) return;
    StartBody(evt.NextTrack());
}

// Puts the body on the curve of its own cell, then either makes it wait there or joins the next
// curve and sets it going. It can run more than once: the first leg, the spline and the listener
// are each set only if still missing.
void NodeTrainView::StartBody(NodeTrack* next) {
    SplineController* controller = _controller.Get();
    if (controller == nullptr) return;
    platform::SceneObject* arrow = Body() != nullptr ? Body()->Find("Arrow") : nullptr;
    if (arrow != nullptr && arrow->activeSelf()) arrow->SetActive(false);

    Level& level = LevelView().Level();
    if (_legs.empty()) {
        // The curve that runs through the car's own cell in its direction.
        Leg first;
        first.piece = level.GetTrackNodeByIndex(_car.Index);
        // Curves are looked up by the side they are entered from, so a car heading up rides the
        // curve entered from below.
        first.side = routing::Opposite(_car.Direction);
        if (first.piece != nullptr) first.curve = TrackCurve(*first.piece, first.side);
        _legs.push_back(first);
    }
    // The curve has to be set before the position below, which is a position along it.
    if (controller->spline() == nullptr && CurrentCurve() != nullptr) controller->SetSpline(CurrentCurve());

    if (next == nullptr || IsClosedRailing(next) || CurrentCurve() == nullptr) {
        // Nothing can be entered: wait in the middle of the cell.
        _car.ChangeState(next != nullptr && CurrentCurve() != nullptr ? TrainBoxState::Pause
                                                                      : TrainBoxState::NoTrack);
        controller->Pause();
        controller->SetPosition(kStopPosition);
        if (_motion != nullptr) _motion->StopSound(_car);
        return;
    }

    JoinNextCurve();
    EnableController();
    if (!_listenerAdded) {
        // A second listener on the same controller would trim the legs and apply the position
        // correction twice for one change of curve.
        _listenerAdded = true;
        controller->AddSplineChangedListener([this](SplineController& c) { OnSplineChanged(c); });
    }
}

void NodeTrainView::EnableController() {
    if (SplineController* controller = _controller.Get()) {
        controller->SetEnabled(true);
        // A car that waited from the start was paused in the middle of its cell; enabling alone would
        // leave it standing.
        controller->Resume();
    }
}

void NodeTrainView::OnTrainBoxAddMovePoint(TrainBoxAddMovePointEvent& evt) {
    if (evt.TrainBox() != &_car) return;
    JoinNextCurve();
}

// Adds one leg: finds the piece ahead of the car's cell, chooses its curve by the side the car
// enters, and links it to the last leg. Where no curve can be added it sets _trackEndsAhead, and
// CheckTrackEnd stops the body later, when it reaches the middle of the last curve.
void NodeTrainView::JoinNextCurve() {
    Level& level = LevelView().Level();
    const Vec2i cell = _car.Index;
    NodeTrack* next = NextTrack(level, cell, _car.Direction);
    if (next == nullptr) {
        // The end of the track: the car stops in the middle of its current curve.
        _trackEndsAhead = true;
        return;
    }
    NodeTrack* from = level.GetTrackNodeByIndex(cell);
    // The curve is chosen and joined from the cell being left and the heading there, before a closed
    // railing below moves the model on.
    const Direction heading = _car.Direction;
    const Direction side = routing::EntrySide(RouteOf(from), RouteOf(*next), heading);
    Spline* curve = TrackCurve(*next, side);
    // There is no return after this block: the curve beyond the railing is still joined, so a
    // later move event only has to enable the controller again.
    if (!IsTunnel(next) && IsClosedRailing(next)) {
        // Wait before the railing; the model goes ahead into the railing's cell.
        _car.ChangeState(TrainBoxState::Pause);
        if (_motion != nullptr) {
            _motion->UpdateInfo(_car);
            _motion->StopSound(_car);
        }
        _car.DispatchEvent<TrainBoxMoveStopEvent>(&_car);
    }
    // A piece without a usable curve is treated as the end of the track, so the car stops instead
    // of running on without a join.
    if (FirstPoint(curve) == nullptr) {
        platform::Log::Error("car view: the piece at " + CellName(next->Index) + " has no curve for car " +
                             std::to_string(_car.Number));
        _trackEndsAhead = true;
        return;
    }
    // Not forced, so a join that another car already made at this point is kept.
    if (!_legs.empty()) Join(_legs.back(), from, heading, curve, false);
    Leg leg;
    leg.curve = curve;
    leg.piece = next;
    leg.side = side;
    _legs.push_back(leg);
    _trackEndsAhead = false;
}

// Makes the end of one curve lead to the start of the next. Where the piece has two curves ending
// at the same exit, both are tied to the new start in one connection; otherwise, or if that fails,
// only the curve of the leg itself is linked. Without a start point on the new curve nothing
// changes.
void NodeTrainView::Join(const Leg& from, NodeTrack* cellPiece, Direction heading, Spline* to, bool force) {
    SplinePoint* join = FirstPoint(to);
    if (join == nullptr) return;
    if (cellPiece != nullptr) {
        const std::optional<routing::CurvePair> ending =
            routing::CurvesEndingAt(cellPiece->TrackType, heading);
        if (ending && CreateConnect(TrackCurve(*cellPiece, ending->first),
                                    TrackCurve(*cellPiece, ending->second), join))
            return;
    }
    SplinePoint* end = LastPoint(from.curve.Get());
    if (end == nullptr) return;
    // An existing connection is left alone unless force is set and the end leads somewhere other
    // than join.
    if (end->connection() != nullptr && !(force && end->followUp() != join)) return;
    SplineConnection::Create({end, join});
    end->SetFollowUp(join);
}

// Ties two curve ends and one start together and lets both ends continue at join. Returns false
// when a point is missing or no connection could be made, and Join then falls back to a single
// link.
bool NodeTrainView::CreateConnect(Spline* first, Spline* second, SplinePoint* join) {
    SplinePoint* a = LastPoint(first);
    SplinePoint* b = LastPoint(second);
    if (a == nullptr || b == nullptr || join == nullptr) return false;
    SplineConnection* existing = a->connection();
    // Recognises a finished three-way join, so the next car over the same junction does not build
    // it again.
    const bool joined = existing != nullptr && existing == b->connection() && existing->Contains(join) &&
                        a->followUp() == join && b->followUp() == join;
    if (!joined) {
        if (SplineConnection::Create({a, b, join}) == nullptr) return false;
        a->SetFollowUp(join);
        b->SetFollowUp(join);
    }
    return true;
}

void NodeTrainView::OnSplineChanged(SplineController& controller) {
    // A call from a controller this view no longer holds is ignored.
    if (&controller != _controller.Get()) return;
    // The legs behind the body are done with.
    auto onBody = std::find_if(_legs.begin(), _legs.end(),
                               [&](const Leg& leg) { return leg.curve.Get() == controller.spline(); });
    // The body is on a curve that is not among the legs, so the list starts over from that curve.
    if (onBody == _legs.end()) {
        ResetLegsToBody();
    } else {
        // Erases up to but not including the body's curve: with legs A, B, C and the body now on
        // B, B and C remain.
        _legs.erase(_legs.begin(), onBody);
    }
    // Comes after the trimming, so a join made during this call extends a list that already starts
    // at the body. The state and the controller are read again afterwards because the call may
    // have changed them.
    if (_motion != nullptr) _motion->UpdateIndex(_car);
    // A car that stopped on this curve stays where the stop put it.
    if (_car.TrainBoxState == TrainBoxState::Moving && _controller.Get() == &controller)
        controller.SetPosition(controller.position() - kCurveCorrection);
}

// Leaves exactly one leg, so back() stays valid. That leg has no piece, so MendCurves cannot find
// a replacement if its curve is lost.
void NodeTrainView::ResetLegsToBody() {
    _legs.clear();
    Leg leg;
    if (SplineController* controller = _controller.Get()) leg.curve = controller->spline();
    _legs.push_back(leg);
}

void NodeTrainView::OnTrainBoxMoveStop(TrainBoxMoveStopEvent& evt) {
    if (evt.TrainBox() != &_car) return;
    SplineController* controller = _controller.Get();
    if (controller == nullptr) return;
    // The state tells why the car stopped, so it has to be set before the event is sent, as
    // JoinNextCurve does.
    switch (_car.TrainBoxState) {
        case TrainBoxState::Achieve:
        case TrainBoxState::Pause:
            // Disabling leaves the body where it stands on its curve; EnableController lets a
            // paused car go on from there.
            controller->SetEnabled(false);
            break;
        case TrainBoxState::NoTrack: {
            controller->Pause();
            Spline* current = CurrentCurve();
            // If the body has not yet reached the last joined curve it is moved onto it, so it
            // comes to rest in the middle of the last piece in either case.
            if (current != nullptr && current != controller->spline()) {
                controller->SetSpline(current, kStopPosition);
            } else {
                controller->SetPosition(kStopPosition);
            }
            _trackEndsAhead = false;
            break;
        }
        case TrainBoxState::Collision:
            controller->SetEnabled(false);
            if (_motion != nullptr) _motion->PlaySound("WrongConnect2");
            if (platform::SceneObject* smoke = Body() != nullptr ? Body()->Find("Smoke_Effect") : nullptr) {
                // The effect's object has to be active before its effect is played.
                smoke->SetActive(true);
                if (auto* effect = smoke->GetComponent<platform::ParticleEffect>()) effect->Play();
            }
            break;
        default:  // WillCollision, None, Moving
            break;
    }
}

// Reads nothing from the event: a car in Pause goes on, while one that has crashed, arrived or run
// out of track stays put.
void NodeTrainView::OnTrainBoxMove(TrainBoxMoveEvent&) {
    if (_car.TrainBoxState != TrainBoxState::Pause) return;
    EnableController();
    if (_motion != nullptr) _motion->Move(_car);
}

// --- per frame ---

void NodeTrainView::CheckTrackEnd() {
    // Handles two kinds of ending: a known end of track, where the body stops in the middle of the
    // last curve, and a curve that runs out unexpectedly.
    if (_car.TrainBoxState != TrainBoxState::Moving) return;
    SplineController* controller = _controller.Get();
    if (controller == nullptr || !controller->enabled() || controller->paused()) return;
    if (_trackEndsAhead) {
        // The flag may be set while the body is still on an earlier curve, so the position counts
        // only once the body is on the last leg.
        if (controller->spline() == CurrentCurve() && controller->position() >= kStopPosition)
            if (_motion != nullptr) _motion->StopAtTrackEnd(_car);
        return;
    }
    if (controller->atEnd()) {
        // The body ran off a curve that leads nowhere although the way ahead was joined; stop it on
        // the piece it is on rather than leave it running on the spot.
        platform::Log::Warning("car " + std::to_string(_car.Number) + " ran out of joined curves at " +
                               CellName(_car.Index));
        // Makes the body's curve the last leg before the stop, so the stop does not shift the body
        // onto a curve it never reached.
        ResetLegsToBody();
        if (_motion != nullptr) _motion->StopAtTrackEnd(_car);
    }
}

// Repairs the legs after a track model was replaced, which empties the references to its curves.
// It looks up new curves, drops what can no longer be reached, routes the car anew if its own cell
// changed, puts the body back on its curve and renews the joins. Cars in other states are left as
// they are.
void NodeTrainView::MendCurves() {
    if (_car.TrainBoxState != TrainBoxState::Moving && _car.TrainBoxState != TrainBoxState::Pause) return;
    const bool broken = std::any_of(_legs.begin(), _legs.end(), [](const Leg& leg) { return !leg.curve; });
    if (!broken) return;

    // Each curve whose model was rebuilt is replaced by the curve of the same name on the new model.
    std::vector<bool> rebuilt(_legs.size(), false);
    for (size_t i = 0; i < _legs.size(); ++i) {
        if (_legs[i].curve) continue;
        Spline* replacement =
            _legs[i].piece != nullptr ? TrackCurve(*_legs[i].piece, _legs[i].side) : nullptr;
        // A leg that cannot be replaced breaks the chain, so it and those after it go: if the
        // second of three fails, only the first remains.
        if (replacement == nullptr) {
            _legs.resize(i);
            rebuilt.resize(i);
            break;
        }
        _legs[i].curve = replacement;
        rebuilt[i] = true;
    }
    if (_legs.empty()) {
        // Not even the body's own curve came back: the car stops where it is.
        ResetLegsToBody();
        if (_motion != nullptr && _car.TrainBoxState == TrainBoxState::Moving) _motion->StopAtTrackEnd(_car);
        return;
    }

    // A switched junction in the car's own cell may now route the car another way: the way on is
    // joined again from there.
    Level& level = LevelView().Level();
    NodeTrack* cellPiece = level.GetTrackNodeByIndex(_car.Index);
    bool rejoin = false;
    // Searches from the last leg back for the one on the car's cell. The index is lowered inside
    // the test, so with two legs k is 1, then 0, and the unsigned value is not used after it
    // wraps.
    for (size_t k = _legs.size(); k-- > 0;) {
        if (_legs[k].piece != cellPiece || cellPiece == nullptr) continue;
        if (rebuilt[k] && !IsTunnel(cellPiece)) {
            // The car still enters from the same side, but the switched piece may lead out another
            // way, so the heading is read again and the legs beyond are dropped as belonging to
            // the old way.
            _car.Direction = cellPiece->GetExitDirection(_legs[k].side);
            if (k + 1 < _legs.size()) {
                _legs.resize(k + 1);
                rebuilt.resize(k + 1);
            }
            rejoin = true;
        }
        break;
    }

    SplineController* controller = _controller.Get();
    // The body stays as far along the new curve as it was on the old one. Index 0 exists because
    // an empty list returned above.
    if (controller != nullptr && rebuilt[0])
        controller->SetSpline(_legs[0].curve.Get(), controller->position());
    for (size_t i = 0; i + 1 < _legs.size(); ++i) {
        // A join is lost when the curve on either side of it was rebuilt; two untouched neighbours
        // keep theirs.
        if (!rebuilt[i] && !rebuilt[i + 1]) continue;
        NodeTrack* piece = _legs[i].piece;
        const Direction heading = piece != nullptr ? piece->GetExitDirection(_legs[i].side) : _car.Direction;
        // Forced, because the end of a surviving curve may still hold a connection that leads to
        // the old curve.
        Join(_legs[i], piece, heading, _legs[i + 1].curve.Get(), true);
    }
    // Comes last, so the new leg is linked to a mended curve and chosen by the new heading.
    if (rejoin && _car.TrainBoxState == TrainBoxState::Moving) JoinNextCurve();
}

}  // namespace quillo
