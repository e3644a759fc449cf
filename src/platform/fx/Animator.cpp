/*
 * Keeps a clock over a list of named states. Play selects a state by name and rewinds the clock,
 * Update advances it and wraps or holds it at the state's end, and normalizedTime reads it as a
 * fraction. The current state is kept as a name and looked up on use, so adding states, which may
 * move the list, does not disturb it.
 */
#include "platform/fx/Animator.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const State& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::AddState(std::string name, float length, bool loop) {
    if (name.empty() || FindState(name)) {
        runtime().log().Warning("Animator on \"" + sceneObject().name() + "\": state name \"" + name +
                                "\" is empty or already taken");
        return false;
    }
    if (!std::isfinite(length) || length < 0.0f) {
        runtime().log().Warning("Animator on \"" + sceneObject().name() + "\": state \"" + name +
                                "\" has a bad length");
        return false;
    }
    _states.push_back({std::move(name), length, loop});
    return true;
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

bool Animator::Play(std::string_view state) {
    if (!FindState(state)) {
        runtime().log().Warning("Animator on \"" + sceneObject().name() + "\": no state \"" +
                                std::string(state) + "\"");
        return false;
    }
    _current = std::string(state);
    _time = 0.0f;
    _playing = true;
    return true;
}

void Animator::Stop() {
    // The state and its time stay as they are; Play starts again from zero.
    _playing = false;
}

float Animator::normalizedTime() const {
    const State* s = FindState(_current);
    if (!s) return 0.0f;
    return s->length > 0.0f ? _time / s->length : 1.0f;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        runtime().log().Warning("Animator on \"" + sceneObject().name() +
                                "\": speed refused; speeds are zero or more");
        return;
    }
    _speed = speed;
}

void Animator::Start() {
    // A state played before the first run takes precedence over the default.
    if (!_default.empty() && _current.empty()) Play(_default);
}

void Animator::Update(float deltaTime) {
    // Written as a negated comparison so that a NaN step is turned away as well.
    if (!_playing || !(deltaTime > 0.0f)) return;
    const State* s = FindState(_current);
    if (!s) {
        _playing = false;
        return;
    }
    _time += deltaTime * _speed;
    if (_time < s->length) return;
    // The overshoot carries into the next pass: at length 2, a time of 2.2 becomes 0.2. A looping
    // state of zero length takes the other branch, since fmod by zero gives NaN, and ends on its
    // first step.
    if (s->loop && s->length > 0.0f)
        _time = std::fmod(_time, s->length);
    else {
        _time = s->length;
        _playing = false;
    }
}

}  // namespace quillo::platform
