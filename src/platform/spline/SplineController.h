#pragma once
// Moves its own scene object (the body) along a spline at a speed in world units per second.
//
// Stepping. Controllers in EveryFrame mode move in the frame loop's Splines phase, after the
// components' Update and the tweens and before the contact pass, one after another in the order they
// were created. In Manual mode the owner calls Step itself. A controller moves only while it is enabled,
// its object is active and it is not paused; pause keeps it enabled but still.
//
// Ends and follow-ups. When the body reaches a control point that has a follow-up (and follow-ups are
// on), it carries on at the follow-up point, on that point's spline, in the follow-up's heading, with
// whatever distance of the frame was left. The point it arrived at is not taken again until the body
// has left it, so two points that follow up to each other do not bounce. At an end without a
// follow-up it stops there (Clamp) or starts over from the other end (Loop); a clamped controller that
// sits at an end goes on as soon as a follow-up appears there.
//
// The spline-changed event is raised every time the body passes onto another spline by a follow-up,
// after the body has been placed for that frame. A listener may set the position, change the spline,
// pause or disable the controller: that ends the controller's movement for the frame. Setting the
// spline from code raises no event.
//
// Setting the position or the spline places the body at once (even when disabled or paused). While it
// moves, the body is turned along the curve: its forward axis along the direction of travel and its up
// axis as close to the up hint as that allows, by default (0, 0, -1), toward the camera that looks at
// the board plane z = 0. Where the direction of travel is parallel to the up hint, the body keeps its
// rotation.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/spline/Spline.h"

namespace quillo::platform {

enum class SplineEndMode { Clamp, Loop };
enum class SplineUpdateMode { EveryFrame, Manual };

class SplineController final : public Component {
public:
    using Listener = std::function<void(SplineController&)>;
    using ListenerId = int;

    Spline* spline() const { return _spline.Get(); }
    // Runs on a new spline from the current position (clamped to the new spline's length).
    void SetSpline(Spline* spline);
    void SetSpline(Spline* spline, float position);

    float speed() const { return _speed; }
    // Units per second, zero or more; anything else is refused with a warning.
    void SetSpeed(float unitsPerSecond);

    // Distance along the current spline from its first point, in world units.
    float position() const { return _position; }
    void SetPosition(float distance);
    // Length of the current spline (0 without one).
    float length() const;

    SplineTravel travel() const { return _travel; }
    void SetTravel(SplineTravel travel);

    SplineEndMode endMode() const { return _endMode; }
    void SetEndMode(SplineEndMode mode) { _endMode = mode; }
    // True while clamped at an end with nothing to follow.
    bool atEnd() const { return _atEnd; }

    bool followUps() const { return _followUps; }
    void SetFollowUps(bool on) { _followUps = on; }

    // With caching on, the spline's curve is rebuilt only when its points or object moved. Off, it is
    // rebuilt on every step.
    bool caching() const { return _caching; }
    void SetCaching(bool on) { _caching = on; }

    SplineUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(SplineUpdateMode mode) { _updateMode = mode; }

    bool paused() const { return _paused; }
    void Pause();
    void Resume();

    bool orientBody() const { return _orient; }
    void SetOrientBody(bool on) { _orient = on; }
    glm::vec3 upHint() const { return _up; }
    void SetUpHint(const glm::vec3& up) { _up = up; }

    // Where the body belongs on the curve now, in world space, and the unit direction of travel there.
    glm::vec3 WorldPosition() const;
    glm::vec3 WorldDirection() const;

    // Moves by speed times deltaTime if enabled, active and not paused (the frame loop calls this in
    // EveryFrame mode).
    void Step(float deltaTime);

    ListenerId AddSplineChangedListener(Listener listener);
    void RemoveSplineChangedListener(ListenerId id);
    void RemoveAllSplineChangedListeners() { _listeners.clear(); }
    size_t splineChangedListenerCount() const { return _listeners.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Advance(float distance);
    void PlaceBody();
    void RaiseSplineChanged();
    float ClampedPosition(float distance) const;

    Ref<Spline> _spline;
    float _speed = 1.0f;
    float _position = 0.0f;
    SplineTravel _travel = SplineTravel::Forward;
    SplineEndMode _endMode = SplineEndMode::Clamp;
    SplineUpdateMode _updateMode = SplineUpdateMode::EveryFrame;
    bool _followUps = true;
    bool _caching = true;
    bool _paused = false;
    bool _atEnd = false;
    bool _orient = true;
    glm::vec3 _up{0.0f, 0.0f, -1.0f};
    // The follow-up point the body arrived at and has not left yet.
    Ref<SplinePoint> _arrivedAt;
    // Bumped by every change from outside the movement, so a listener's change is noticed.
    unsigned _changes = 0;

    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> _listeners;
    ListenerId _nextListener = 1;
};

}  // namespace quillo::platform
