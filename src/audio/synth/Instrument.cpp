/*
 * Renders one note or one noise hit per call by adding it frame by frame into a shared buffer, so
 * overlapping sounds mix by summing. Both functions turn seconds into a first frame and a frame
 * count, and start with fresh noise and filter state, so nothing carries over from one call to the
 * next. Frames past the end of the buffer are left to SampleBuffer::Add to wrap or drop.
 */
#include "audio/synth/Instrument.h"

#include <cmath>
#include <numbers>

namespace quillo::synth {

// Pitch, loudness and filter move slowly next to the waveform: they are worked out once every
// kControlFrames frames and held in between, which keeps the music quick to make.
constexpr size_t kControlFrames = 16;

void RenderNote(SampleBuffer& out, const Instrument& inst, const NoteEvent& note) {
    const double length = inst.envelope.Length(note.held);
    const auto first = static_cast<size_t>(std::lround(note.start * kSampleRate));
    const auto count = static_cast<size_t>(std::lround(length * kSampleRate));
    const double base = NoteFrequency(note.midi);
    // An octave is 1200 cents, so 1200 gives a ratio of 2 and 12 cents about 1.007.
    const double detune = std::pow(2.0, inst.detuneCents / 1200.0);
    const bool moving = inst.glideSemitones != 0.0 || inst.vibratoCents != 0.0;
    Noise noise(note.seed);
    LowPass filter(inst.cutoffHz);
    LowPass breathFilter(3000.0);
    // The second oscillator starts a quarter cycle ahead, so the pair is not in step at the first
    // frame.
    double phase1 = 0.0, phase2 = 0.25, phaseBell = 0.0;
    double step = base / kSampleRate;
    double env = 0.0, envNext = inst.envelope.At(0.0, note.held);
    double bellLevel = inst.bell;
    const SampleBuffer::Gains pan = SampleBuffer::PanGains(note.pan);
    for (size_t i = 0; i < count; ++i) {
        const size_t sub = i % kControlFrames;
        if (sub == 0) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The target of the last block becomes the start of this one, which keeps the line
            // unbroken across blocks; envNext was set to the loudness at time 0 for the first
            // block.
            env = envNext;
            envNext = inst.envelope.At(static_cast<double>(i + kControlFrames) / kSampleRate, note.held);
            if (moving) {
                const double glide = length > 0.0 ? inst.glideSemitones * (t / length) : 0.0;
                const double vibrato =
                    inst.vibratoCents * std::sin(2.0 * std::numbers::pi * inst.vibratoHz * t) / 100.0;
                step = base * std::pow(2.0, (glide + vibrato) / 12.0) / kSampleRate;
            }
            if (inst.bell > 0.0) bellLevel = inst.bell * std::exp(-t * 9.0);
            filter.SetCutoff(inst.cutoffFloorHz + (inst.cutoffHz - inst.cutoffFloorHz) * env);
        }
        // The loudness itself is drawn as a line between control points, so it never steps audibly.
        const double level = env + (envNext - env) * (static_cast<double>(sub) / kControlFrames);
        // Phases are summed step by step rather than worked out from the time, so a change of step
        // bends the pitch without a jump in the waveform.
        phase1 += step;
        phase2 += step * detune;
        phaseBell += step * 2.76;
        double v = WaveAt(inst.wave, phase1, inst.duty);
        if (inst.detuneCents != 0.0) v = 0.5 * (v + WaveAt(inst.wave, phase2, inst.duty));
        if (inst.bell > 0.0) v += bellLevel * std::sin(2.0 * std::numbers::pi * phaseBell);
        if (inst.breath > 0.0) v += inst.breath * breathFilter.Process(noise.Next());
        out.Add(first + i, filter.Process(v) * level * note.gain, pan);
    }
}

void RenderNoise(SampleBuffer& out, const NoiseHit& hit) {
    const double length = hit.envelope.Length(hit.held);
    const auto first = static_cast<size_t>(std::lround(hit.start * kSampleRate));
    const auto count = static_cast<size_t>(std::lround(length * kSampleRate));
    Noise noise(hit.seed);
    LowPass filter(hit.fromHz);
    LowPass low(400.0);
    const SampleBuffer::Gains pan = SampleBuffer::PanGains(hit.pan);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % kControlFrames == 0) {
            const double k = length > 0.0 ? t / length : 0.0;
            // The cutoff moves by equal ratios, not equal differences: from 6000 to 1500 Hz it
            // stands at 3000 halfway. fromHz is a divisor here, so it must not be zero.
            filter.SetCutoff(hit.fromHz * std::pow(hit.toHz / hit.fromHz, k));
        }
        double v = filter.Process(noise.Next());
        // low follows the content below roughly 400 Hz, and subtracting a share of it thins the
        // bass; a highPass of 0 leaves v unchanged.
        v -= hit.highPass * low.Process(v);
        out.Add(first + i, v * hit.envelope.At(t, hit.held) * hit.gain, pan);
    }
}

}  // namespace quillo::synth
