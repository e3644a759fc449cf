/*
 * Moves the cars' models from piece to piece and runs the per-frame work of their views. Move
 * starts a car and announces the piece ahead; after that each UpdateIndex either advances the
 * model and asks for another curve, or stops the car at the end of its track. Views are held as
 * plain pointers, so a view has to unregister before it is destroyed.
 */
#include "gameplay/motion/TrainMotion.h"

#include <algorithm>

#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/motion/NodeTrainView.h"
#include "gameplay/motion/TrackAhead.h"
#include "platform/Runtime.h"
#include "platform/spline/SplineSystem.h"

namespace quillo {

TrainMotion::TrainMotion(GameContext& context) : TrainMotion(GameScope::Of(context)) {}

TrainMotion::~TrainMotion() {
    for (NodeTrainView* view : _views)
        view->DetachMotion();
    // The steps capture this, so leaving them in the loop would call into a destroyed motion. The
    // pointer is still null when no view ever registered, and then there is nothing to remove.
    if (_frameLoop != nullptr) {
        _frameLoop->RemoveStep(_beforeStep);
        _frameLoop->RemoveStep(_afterStep);
    }
}

// The car's number makes the alias its own, so stopping car 3's loop leaves those of the other
// cars running.
std::string TrainMotion::SoundAlias(const NodeTrain& car) {
    return std::string(kDrivingClip) + std::to_string(car.Number);
}

void TrainMotion::PlaySound(std::string_view clip) const {
    CallHook(_scope->Services().playSound, clip);
}

void TrainMotion::StopSound(const NodeTrain& car) {
    CallHook(_sounds.stop, SoundAlias(car));
}

void TrainMotion::Move(NodeTrain& car) {
    car.ChangeState(TrainBoxState::Moving);
    CallHook(_sounds.playLoop, kDrivingClip, SoundAlias(car));
    // Stays null when the car has no level or nothing to enter. The event goes out all the same,
    // and the view then stops the body at once.
    NodeTrack* next = nullptr;
    if (const Level* level = car.GetLevel()) next = NextTrack(*level, car.Index, car.Direction);
    car.DispatchEvent<TrainBoxMovingEvent>(&car, next);
}

bool TrainMotion::Advance(NodeTrain& car) {
    const Level* level = car.GetLevel();
    if (level == nullptr) return false;
    NodeTrack* next = NextTrack(*level, car.Index, car.Direction);
    if (next == nullptr) return false;
    // The piece being left must be looked up before Index is overwritten, since the new heading
    // depends on it as well as on the old direction. It may be null, which RouteOf turns into an
    // empty optional.
    const NodeTrack* from = level->GetTrackNodeByIndex(car.Index);
    car.Direction = routing::HeadingOnEntering(RouteOf(from), RouteOf(*next), car.Direction);
    car.Index = next->Index;
    return true;
}

void TrainMotion::UpdateIndex(NodeTrain& car) {
    if (Advance(car)) {
        // Index and direction are already the new ones here, so a handler looks ahead from the
        // cell just entered.
        car.DispatchEvent<TrainBoxAddMovePointEvent>(&car);
    } else {
        StopAtTrackEnd(car);
    }
}

void TrainMotion::UpdateInfo(NodeTrain& car) {
    // Moves the model without events, sounds or a state change; a car with nothing ahead stays as
    // it is.
    Advance(car);
}

void TrainMotion::StopAtTrackEnd(NodeTrain& car) {
    // Set before the event, because the view reads the state to decide how the body stops.
    car.ChangeState(TrainBoxState::NoTrack);
    StopSound(car);
    car.DispatchEvent<TrainBoxMoveStopEvent>(&car);
}

void TrainMotion::Register(NodeTrainView* view) {
    // A view listed twice would get its frame work twice per frame, so a repeated registration is
    // ignored.
    if (view == nullptr || std::find(_views.begin(), _views.end(), view) != _views.end()) return;
    _views.push_back(view);
    EnsureFrameSteps();
}

void TrainMotion::Unregister(NodeTrainView* view) {
    std::erase(_views, view);
}

NodeTrainView* TrainMotion::ViewOf(const NodeTrain* car) const {
    for (NodeTrainView* view : _views) {
        if (&view->Car() == car) return view;
    }
    return nullptr;
}

void TrainMotion::EnsureFrameSteps() {
    // The loop pointer doubles as the flag that the steps exist; they are added once, with the
    // first view.
    if (_frameLoop != nullptr) return;
    platform::Runtime& runtime = _scope->Runtime();
    // The controllers' own step goes first in the Splines phase, so the check after it sees where the
    // bodies went this frame.
    platform::SplineSystem::Of(runtime);
    _frameLoop = &runtime.frameLoop();
    // Mending sits in the Tweens phase so that joins to rebuilt models are in place before the
    // Splines phase moves the bodies.
    _beforeStep = _frameLoop->AddStep(platform::FramePhase::Tweens, "TrainMotion.MendCurves",
                                      [this](const platform::FrameTime&) { BeforeMove(); });
    _afterStep = _frameLoop->AddStep(platform::FramePhase::Splines, "TrainMotion.CheckTrackEnd",
                                     [this](const platform::FrameTime&) { AfterMove(); });
}

void TrainMotion::ForEachView(void (NodeTrainView::*work)()) {
    // A view may unload while another is handled (a level reload from a handler): walk a copy and skip
    // the views that left meanwhile.
    _walk = _views;
    for (NodeTrainView* view : _walk) {
        if (std::find(_views.begin(), _views.end(), view) != _views.end()) (view->*work)();
    }
    _walk.clear();
}

void TrainMotion::BeforeMove() {
    ForEachView(&NodeTrainView::MendCurves);
}

void TrainMotion::AfterMove() {
    ForEachView(&NodeTrainView::CheckTrackEnd);
}

}  // namespace quillo
