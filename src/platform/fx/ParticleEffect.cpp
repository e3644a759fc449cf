#include "platform/fx/ParticleEffect.h"

#include <cmath>
#include <string>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

void ParticleEffect::Play() {
    _playing = true;
    _time = 0.0f;
    ++_playCount;
}

void ParticleEffect::Stop() {
    _playing = false;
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
    if (!_playing || !(deltaTime > 0.0f)) return;
    _time += deltaTime;
    if (_time < _duration) return;
    if (_loop && _duration > 0.0f)
        _time = std::fmod(_time, _duration);
    else {
        _time = _duration;
        _playing = false;
    }
}

}  // namespace quillo::platform
