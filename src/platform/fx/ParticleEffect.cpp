/*
 * Runs two clocks for an effect: _time wraps with each round, while _elapsed keeps growing and
 * decides when a looping effect with rounds ends. Play and Stop switch the frame updates along
 * with the playing flag, and so does Update when an effect ends by itself.
 */
#include "platform/fx/ParticleEffect.h"

#include <cmath>
#include <string>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

// An effect takes part in the frame's update pass only while it plays: boards carry many that are idle.
ParticleEffect::ParticleEffect() {
    SkipFrameUpdates();
}

ParticleEffect::ParticleEffect(float duration, bool loop) : _duration(duration), _loop(loop) {
    SkipFrameUpdates();
}

void ParticleEffect::Play() {
    _playing = true;
    ResumeFrameUpdates();
    _time = 0.0f;
    _elapsed = 0.0f;
    ++_playCount;
}

void ParticleEffect::Stop() {
    _playing = false;
    SkipFrameUpdates();
}

void ParticleEffect::SetDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        runtime().log().Warning("Particle effect: duration " + std::to_string(seconds) +
                                " refused; durations are zero or more");
        return;
    }
    _duration = seconds;
}

void ParticleEffect::Update(float deltaTime) {
    if (!_playing) {
        SkipFrameUpdates();
        return;
    }
    if (!(deltaTime > 0.0f)) return;
    _time += deltaTime;
    _elapsed += deltaTime;
    // One round is added for the wind-down. With 3 rounds of 2 seconds, StartsWithin turns false
    // at 6 and the effect stops at 8.
    if (_loop && _rounds > 0 && _elapsed >= static_cast<float>(_rounds + 1) * _duration) {
        // The last round's puffs have played out.
        _playing = false;
        SkipFrameUpdates();
        return;
    }
    if (_time < _duration) return;
    // A looping effect of zero duration is ended like a single one, which keeps fmod from dividing
    // by zero.
    if (_loop && _duration > 0.0f)
        _time = std::fmod(_time, _duration);
    else {
        _time = _duration;
        _playing = false;
        SkipFrameUpdates();
    }
}

}  // namespace quillo::platform
