#pragma once
// How cars run: the movement half of a car (start, advancing the model one cell, stopping its sound),
// and the registry of the car views that move the bodies. The game controller hands the instance to
// each level it loads (GameServices::trainMotion), so a car that hears StartMoveEvent comes here. The
// car views, their contact handlers and the engine get the instance from the code that makes them.
//
// Per frame the motion does two small things for the cars that are running: just before the bodies
// move (at the end of the Tweens phase) it mends the joins of curves whose piece model was rebuilt (a
// junction switched by a colour signal), and right after they moved (in the Splines phase) it stops a
// car whose track ends once its body reaches the middle of its last piece.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/core/ITrainMotion.h"
#include "platform/FrameLoop.h"

namespace quillo {

class GameContext;
class GameScope;
class NodeTrain;
class NodeTrainView;

// The running sound of each car, as the audio module plays it. Unset hooks stay silent.
struct TrainSounds {
    // Starts a looping clip under an alias (one loop per alias).
    std::function<void(std::string_view clip, std::string_view alias)> playLoop;
    // Stops the loop of an alias.
    std::function<void(std::string_view alias)> stop;
    // Stops every sound (the engine goes away with its level).
    std::function<void()> stopAll;
};

class TrainMotion : public ITrainMotion {
public:
    static constexpr const char* kDrivingClip = "Driving";

    // The game context builds its instance with the scope of that context.
    explicit TrainMotion(GameContext& context);
    explicit TrainMotion(GameScope& scope) : _scope(&scope) {}
    ~TrainMotion() override;
    TrainMotion(const TrainMotion&) = delete;
    TrainMotion& operator=(const TrainMotion&) = delete;

    // Starts or restarts the car: hides its arrow marker, sets it Moving, starts its "Driving" loop and
    // dispatches TrainBoxMovingEvent with the piece it runs onto next.
    void Move(NodeTrain& car) override;

    // The body passed onto the next curve: the model advances one cell and the view joins the curve
    // after it (TrainBoxAddMovePointEvent). With no piece ahead the car stops for good: NoTrack, its
    // sound stopped, TrainBoxMoveStopEvent.
    void UpdateIndex(NodeTrain& car);
    // The car's track ends here: NoTrack, its sound stopped, TrainBoxMoveStopEvent (its view stops the
    // body in the middle of its last curve).
    void StopAtTrackEnd(NodeTrain& car);
    // Advances the model one cell without telling anyone; nothing when there is no piece ahead.
    void UpdateInfo(NodeTrain& car);
    // Stops the car's running sound.
    void StopSound(const NodeTrain& car);
    // The sound alias of a car's running loop: "Driving{number}".
    static std::string SoundAlias(const NodeTrain& car);

    TrainSounds& Sounds() { return _sounds; }
    // A one-shot clip through the game's sound hook.
    void PlaySound(std::string_view clip) const;
    // The game around the movement: the controller a victory goes to, the train show, the runtime.
    GameScope& Scope() const { return *_scope; }

    // Car views register while loaded, so the engine can find a car's body and the per-frame work
    // reaches the running cars.
    void Register(NodeTrainView* view);
    void Unregister(NodeTrainView* view);
    NodeTrainView* ViewOf(const NodeTrain* car) const;
    const std::vector<NodeTrainView*>& Views() const { return _views; }

private:
    bool Advance(NodeTrain& car);
    void EnsureFrameSteps();
    void BeforeMove();
    void AfterMove();
    void ForEachView(void (NodeTrainView::*work)());

    GameScope* _scope;
    TrainSounds _sounds;
    std::vector<NodeTrainView*> _views;
    std::vector<NodeTrainView*> _walk;  // reused by every frame's walk
    platform::FrameLoop* _frameLoop = nullptr;
    platform::FrameLoop::StepId _beforeStep = 0;
    platform::FrameLoop::StepId _afterStep = 0;
};

}  // namespace quillo
