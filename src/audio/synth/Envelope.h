#pragma once
// Attack-decay-sustain-release loudness of a note, in seconds. The note is held for its length, then
// released; the envelope never jumps, so a note cut short still fades.

namespace quillo::synth {

struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;  // level held after the decay, 0…1
    double release = 0.1;

    // Loudness at t seconds after the note starts, for a note held `held` seconds.
    double At(double t, double held) const;
    // How long the note sounds in all: held plus release.
    double Length(double held) const { return held + release; }
};

// An envelope that only decays: a percussive hit of the given length (to silence).
Envelope Hit(double attack, double length);

}  // namespace quillo::synth
