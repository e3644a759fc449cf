#pragma once
// The raw tones and noise every clip is made of. Phases run from 0 to 1 per cycle; values from -1 to 1.
// Everything is plain double arithmetic with a seeded noise source, so a recipe renders to the same
// samples on every run and every build.

#include <cstdint>

namespace quillo::synth {

constexpr double kSampleRate = 44100.0;

enum class Wave { Sine, Triangle, Square, Saw };

// One cycle of a waveform at phase (any real; only its fraction counts). duty is the high share of a
// square wave.
double WaveAt(Wave wave, double phase, double duty = 0.5);

// The frequency of a MIDI note number (69 is A4 at 440 Hz).
double NoteFrequency(double midiNote);

// White noise from a 32-bit xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9e3779b9u) : _state(seed ? seed : 1u) {}
    double Next();

private:
    uint32_t _state;
};

// A one-pole low-pass filter: cutoff in Hz; the first sample passes from zero.
class LowPass {
public:
    explicit LowPass(double cutoffHz);
    void SetCutoff(double cutoffHz);
    double Process(double in);

private:
    double _a = 1.0;
    double _y = 0.0;
};

}  // namespace quillo::synth
