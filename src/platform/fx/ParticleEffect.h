#pragma once
// A particle effect's play state (smoke, sparkles). The renderer draws the effects that are playing on
// active objects; this component only keeps the state and the clock.
//
// Play starts the effect from its beginning (again, if it was playing). A looping effect plays until
// Stop, or, when it is given a number of rounds, winds down after them: it starts nothing new, and stops
// one duration later, once what it started has played out. One that does not loop stops by itself once
// it has played for its duration. Time runs with the
// game's scaled time, and only while the component is enabled on an active object.

#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace quillo::platform {

// How an effect's particles look and move when drawn.
struct ParticleLook {
    enum class Kind {
        Sparkle,  // a burst outward in the board plane, shrinking and fading
        Smoke,    // puffs that rise toward the camera, drift and grow, fading
    };
    Kind kind = Kind::Sparkle;
    glm::vec4 color{1.0f, 0.86f, 0.35f, 1.0f};
    int count = 14;
    float size = 0.09f;   // world units, at the start of a particle's life
    float speed = 1.1f;   // world units per second
    float spread = 0.0f;  // Smoke: sideways drift, world units per second

    static ParticleLook Sparkles(glm::vec4 color = {1.0f, 0.86f, 0.35f, 1.0f}) {
        return {Kind::Sparkle, color, 14, 0.09f, 1.1f, 0.0f};
    }
    static ParticleLook Smoke(glm::vec4 color = {0.78f, 0.78f, 0.8f, 0.8f}) {
        return {Kind::Smoke, color, 9, 0.16f, 0.9f, 0.25f};
    }
};

class ParticleEffect final : public Component {
public:
    ParticleEffect();
    explicit ParticleEffect(float duration, bool loop = false);

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

    float duration() const { return _duration; }
    // Seconds, zero or more; anything else is refused with a warning.
    void SetDuration(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Rounds a looping effect plays before it winds down; 0 (the default) plays until Stop.
    int rounds() const { return _rounds; }
    void SetRounds(int rounds) { _rounds = rounds > 0 ? rounds : 0; }
    // Seconds since the last Play, over every round.
    float elapsed() const { return _elapsed; }
    // Whether something that started at elapsed time `at` belongs to the effect: true for ever, unless
    // the effect has rounds and `at` lies after their end.
    bool StartsWithin(float at) const { return _rounds == 0 || at < static_cast<float>(_rounds) * _duration; }

    // Seconds since the last Play (within the current round, for a looping effect).
    float time() const { return _time; }
    // How many times Play was called.
    int playCount() const { return _playCount; }

    const ParticleLook& look() const { return _look; }
    void SetLook(const ParticleLook& look) { _look = look; }

protected:
    void Update(float deltaTime) override;

private:
    float _duration = 1.0f;
    bool _loop = false;
    bool _playing = false;
    float _time = 0.0f;
    float _elapsed = 0.0f;
    int _rounds = 0;
    int _playCount = 0;
    ParticleLook _look;
};

}  // namespace quillo::platform
