#pragma once
// A particle effect's play state (smoke, sparkles). The renderer draws the effects that are playing on
// active objects; this component only keeps the state and the clock.
//
// Play starts the effect from its beginning (again, if it was playing). A looping effect plays until
// Stop; one that does not loop stops by itself once it has played for its duration. Time runs with the
// game's scaled time, and only while the component is enabled on an active object.

#include "platform/Component.h"

namespace quillo::platform {

class ParticleEffect final : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(float duration, bool loop = false) : _duration(duration), _loop(loop) {}

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

    float duration() const { return _duration; }
    // Seconds, zero or more; anything else is refused with a warning.
    void SetDuration(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Seconds since the last Play (within the current round, for a looping effect).
    float time() const { return _time; }
    // How many times Play was called.
    int playCount() const { return _playCount; }

protected:
    void Update(float deltaTime) override;

private:
    float _duration = 1.0f;
    bool _loop = false;
    bool _playing = false;
    float _time = 0.0f;
    int _playCount = 0;
};

}  // namespace quillo::platform
