/*
 * Holds stateless waveform and pitch functions beside a noise source and a filter whose output
 * depends on the calls made before.
 */
#include "audio/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillo::synth {

double WaveAt(Wave wave, double phase, double duty) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Square:
            return p < duty ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
    }
    return 0.0;
}

double NoteFrequency(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double Noise::Next() {
    // Zero would stay zero through these shifts, which is why the constructor swaps a zero seed
    // for 1.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 2147483647.5 - 1.0;
}

LowPass::LowPass(double cutoffHz) {
    SetCutoff(cutoffHz);
}

void LowPass::SetCutoff(double cutoffHz) {
    const double c = std::clamp(cutoffHz, 1.0, kSampleRate / 2.0);
    // _a is the share of the gap to the input closed per sample; _y is left alone, so the cutoff
    // can change mid-sound.
    _a = 1.0 - std::exp(-2.0 * std::numbers::pi * c / kSampleRate);
}

double LowPass::Process(double in) {
    _y += _a * (in - _y);
    return _y;
}

}  // namespace quillo::synth
