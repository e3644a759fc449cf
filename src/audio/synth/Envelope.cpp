#include "audio/synth/Envelope.h"

#include <cmath>

namespace quillo::synth {
namespace {

double Held(const Envelope& e, double t) {
    if (t < e.attack) return e.attack > 0.0 ? t / e.attack : 1.0;
    const double d = t - e.attack;
    if (d < e.decay) return 1.0 - (1.0 - e.sustain) * (d / e.decay);
    return e.sustain;
}

}  // namespace

double Envelope::At(double t, double held) const {
    if (t < 0.0) return 0.0;
    if (t < held) return Held(*this, t);
    const double r = t - held;
    if (r >= release) return 0.0;
    // The release starts from wherever the note stood when it was let go.
    return Held(*this, held) * (1.0 - r / release);
}

Envelope Hit(double attack, double length) {
    Envelope e;
    e.attack = attack;
    e.decay = length - attack;
    e.sustain = 0.0;
    e.release = 0.0;
    return e;
}

}  // namespace quillo::synth
