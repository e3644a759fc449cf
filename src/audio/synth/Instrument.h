#pragma once
// A voice that plays notes into a buffer: two detuned oscillators, an optional bell partial, breath
// noise, vibrato, a pitch glide and a low-pass filter that closes as the note fades (which is what
// makes plucks and chimes sound soft rather than buzzy).

#include "audio/synth/Envelope.h"
#include "audio/synth/Oscillator.h"
#include "audio/synth/SampleBuffer.h"

namespace quillo::synth {

struct Instrument {
    Wave wave = Wave::Triangle;
    double duty = 0.5;
    double detuneCents = 0.0;  // a second oscillator this far above the first; 0 plays one
    double bell = 0.0;         // level of an inharmonic partial (2.76 × the pitch) that decays fast
    double breath = 0.0;       // level of noise mixed under the tone
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double glideSemitones = 0.0;    // pitch moves this far over the note's length
    double cutoffHz = 8000.0;       // filter at full loudness…
    double cutoffFloorHz = 8000.0;  // …and when silent
    Envelope envelope;
};

struct NoteEvent {
    double start = 0.0;  // seconds
    double held = 0.1;   // seconds before the release
    double midi = 60.0;  // pitch as a MIDI note number (fractions allowed)
    double gain = 1.0;
    double pan = 0.0;
    uint32_t seed = 1;  // the breath noise's seed
};

void RenderNote(SampleBuffer& out, const Instrument& instrument, const NoteEvent& note);

// A noise hit: white noise through a low-pass whose cutoff moves from fromHz to toHz over the hit,
// shaped by envelope (held for `held` seconds). Thuds, clicks, brushes and steam are made this way.
struct NoiseHit {
    double start = 0.0;
    double held = 0.05;
    double fromHz = 6000.0;
    double toHz = 1500.0;
    double highPass = 0.0;  // 0…1: how much of the low end is taken away (brush, hiss)
    double gain = 1.0;
    double pan = 0.0;
    uint32_t seed = 7;
    Envelope envelope = Hit(0.001, 0.05);
};

void RenderNoise(SampleBuffer& out, const NoiseHit& hit);

}  // namespace quillo::synth
