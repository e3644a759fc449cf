/*
 * Moves a scene object along a spline by keeping a distance along the curve and turning it into a
 * position and rotation. Step turns time into a distance, Advance spends that distance from stop
 * to stop, across splines if follow-ups lead there, and PlaceBody writes the result to the object.
 * Setting the spline or position uses the same placement and bumps _changes, which Advance
 * compares around the listener call to see whether a listener took over. Awake and OnDestroy join
 * and leave the runtime's SplineSystem, which calls Step in EveryFrame mode.
 */
#include "platform/spline/SplineController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/spline/SplineSystem.h"

namespace quillo::platform {
namespace {
// Follow-ups and wrap-arounds taken in one step at most; only a ring of zero-length splines gets here.
constexpr int kMaxStopsPerStep = 64;
}  // namespace

void SplineController::Awake() {
    SplineSystem::Of(runtime()).Add(this);
}

void SplineController::OnDestroy() {
    // Find, unlike Of, does not create a system during teardown just to leave it.
    if (SplineSystem* system = SplineSystem::Find(runtime())) system->Remove(this);
    _listeners.clear();
}

void SplineController::SetSpline(Spline* spline) {
    SetSpline(spline, _position);
}

void SplineController::SetSpline(Spline* spline, float position) {
    _spline = spline;
    _arrivedAt.Reset();
    _atEnd = false;
    ++_changes;
    // Comes last because clamping reads the new spline's length. A position that is not finite is
    // refused there before the resets, so they are done above as well.
    SetPosition(position);
}

void SplineController::SetSpeed(float unitsPerSecond) {
    if (!std::isfinite(unitsPerSecond) || unitsPerSecond < 0.0f) {
        runtime().log().Warning("Spline controller on \"" + sceneObject().name() + "\": speed " +
                                std::to_string(unitsPerSecond) + " refused; speeds are zero or more");
        return;
    }
    _speed = unitsPerSecond;
}

float SplineController::ClampedPosition(float distance) const {
    const Spline* s = _spline.Get();
    if (!s) return std::max(distance, 0.0f);
    const float length = s->length();
    // With length 10, a distance of 12 wraps to 2, and -3 leaves a remainder of -3 and so gives 7.
    // A spline of zero length must not reach fmod, whose result would be NaN; it falls through to
    // the clamp and gives 0.
    if (_endMode == SplineEndMode::Loop && length > 0.0f) {
        float wrapped = std::fmod(distance, length);
        if (wrapped < 0.0f) wrapped += length;
        return wrapped;
    }
    return std::clamp(distance, 0.0f, length);
}

void SplineController::SetPosition(float distance) {
    if (!std::isfinite(distance)) {
        runtime().log().Warning("Spline controller on \"" + sceneObject().name() +
                                "\": position is not a number");
        return;
    }
    _position = ClampedPosition(distance);
    _arrivedAt.Reset();
    _atEnd = false;
    ++_changes;
    PlaceBody();
}

float SplineController::length() const {
    const Spline* s = _spline.Get();
    return s ? s->length() : 0.0f;
}

void SplineController::SetTravel(SplineTravel travel) {
    if (travel == _travel) return;
    _travel = travel;
    // _arrivedAt stays set, so turning round on a follow-up point just reached does not take that
    // point's follow-up.
    _atEnd = false;
    ++_changes;
}

void SplineController::Pause() {
    _paused = true;
}

void SplineController::Resume() {
    _paused = false;
}

glm::vec3 SplineController::WorldPosition() const {
    const Spline* s = _spline.Get();
    return s ? s->PositionAt(_position) : sceneObject().position();
}

glm::vec3 SplineController::WorldDirection() const {
    const Spline* s = _spline.Get();
    if (!s) return glm::vec3(0.0f);
    const glm::vec3 t = s->TangentAt(_position);
    return _travel == SplineTravel::Forward ? t : -t;
}

void SplineController::Step(float deltaTime) {
    if (!IsActiveAndEnabled() || _paused || !_spline) return;
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    const float distance = _speed * deltaTime;
    if (!(distance > 0.0f)) return;
    if (!_caching) _spline->Invalidate();
    Advance(distance);
}

void SplineController::Advance(float distance) {
    const Ref<SplineController> self(this);
    // Example: 3 units to go, 1 unit before a follow-up that leads forward from distance 2 on
    // another, longer spline. The first pass spends 1 and moves over; the second spends the other
    // 2 and ends at distance 4.
    float remaining = distance;
    bool passedOn = false;  // onto another spline, event not raised yet
    for (int stops = 0; stops < kMaxStopsPerStep; ++stops) {
        Spline* spline = _spline.Get();
        if (!spline) break;
        const SplineCurve& curve = spline->curve();
        const float length = curve.length();
        const bool forward = _travel == SplineTravel::Forward;
        // The curve may have become shorter since the position was stored.
        _position = std::clamp(_position, 0.0f, length);

        // The next stop ahead: the nearest point with a follow-up, else the end.
        float toStop = forward ? length - _position : _position;
        SplinePoint* stopPoint = nullptr;
        if (_followUps) {
            const size_t count = spline->_points.size();
            for (size_t k = 0; k < count; ++k) {
                const size_t index = forward ? k : count - 1 - k;
                SplinePoint* p = spline->_points[index].Get();
                if (!p || p == _arrivedAt.Get()) continue;
                SplinePoint* target = p->followUp();
                if (!target || !target->spline()) continue;
                const float at = curve.PointDistance(index);
                const float d = forward ? at - _position : _position - at;
                if (d < 0.0f) continue;
                // The first candidate may tie with the end, so a follow-up on the end point wins
                // over stopping there. Later ones must be strictly nearer, so among points at
                // equal distance the one met first in the direction of travel is kept.
                if (stopPoint ? d < toStop : d <= toStop) {
                    toStop = d;
                    stopPoint = p;
                }
            }
        }

        const float step = std::min(remaining, toStop);
        if (step > 0.0f) {
            _position = std::clamp(forward ? _position + step : _position - step, 0.0f, length);
            remaining -= step;
            _arrivedAt.Reset();
            _atEnd = false;
        }
        // Also true with both at zero, when the body already stands on the stop. That is how a
        // body clamped at an end takes a follow-up added later.
        const bool reachedStop = step >= toStop;

        // The event waits until this pass has moved the body on the new spline, so listeners see
        // it placed there. Afterwards self is tested first, because the other tests read members.
        if (passedOn) {
            passedOn = false;
            PlaceBody();
            const unsigned before = _changes;
            RaiseSplineChanged();
            if (!self || _changes != before || _paused || !IsActiveAndEnabled()) return;
        }
        if (!reachedStop) break;

        if (stopPoint) {
            SplinePoint* target = stopPoint->followUp();
            Spline* next = target->spline();
            _travel = target->HeadingOnArrival(stopPoint->followUpHeading());
            _spline = next;
            _position = target->distance();
            _arrivedAt = target;
            _atEnd = false;
            // A follow-up to another point of the same spline moves the body but raises no event.
            passedOn = next != spline;
            continue;
        }
        // A loop without length would wrap without using up any distance, so it is treated as a
        // plain end.
        if (_endMode == SplineEndMode::Loop && length > 0.0f) {
            _position = forward ? 0.0f : length;
            _arrivedAt.Reset();
            continue;
        }
        _atEnd = true;
        break;
    }
    PlaceBody();
    // Still set only if the loop ended before another pass could raise the event, as when the stop
    // limit is used up.
    if (passedOn) RaiseSplineChanged();
}

void SplineController::PlaceBody() {
    const Spline* s = _spline.Get();
    if (!s) return;
    const SplineCurve& curve = s->curve();
    if (curve.pointCount() == 0) return;  // nowhere to put it
    const SplineCurve::Sample sample = curve.Evaluate(_position);
    SceneObject& body = sceneObject();
    body.SetPosition(sample.position);
    if (!_orient) return;
    const glm::vec3 forward = _travel == SplineTravel::Forward ? sample.tangent : -sample.tangent;
    // Dividing by its length makes right a unit vector whatever the length of the hint, and up
    // then comes out as a unit vector too. With the hint (0, 0, -1) and travel along +x, right is
    // (0, -1, 0) and up is (0, 0, -1).
    glm::vec3 right = glm::cross(_up, forward);
    const float rightLength = glm::length(right);
    if (rightLength < 1e-6f) return;  // no direction, or along the up hint: keep the rotation
    right /= rightLength;
    const glm::vec3 up = glm::cross(forward, right);
    body.SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

SplineController::ListenerId SplineController::AddSplineChangedListener(Listener listener) {
    const ListenerId id = _nextListener++;
    if (listener) _listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void SplineController::RemoveSplineChangedListener(ListenerId id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void SplineController::RaiseSplineChanged() {
    const Ref<SplineController> self(this);
    // Listeners may add or remove listeners, or destroy the controller, while they run.
    const auto snapshot = _listeners;
    for (const auto& [id, listener] : snapshot) {
        if (!self) return;
        // The snapshot's shared pointers keep a running listener alive if it removes itself.
        // Checking the live list skips those removed by an earlier listener, and those added
        // meanwhile are not in the snapshot.
        const bool stillListening = std::any_of(_listeners.begin(), _listeners.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
        if (stillListening) (*listener)(*this);
    }
}

}  // namespace quillo::platform
