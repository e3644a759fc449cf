/*
 * Turns step text into timed sound. RenderSong walks the tracks and their patterns, has ParseSteps
 * group the tokens into steps, converts positions from beats to seconds, and passes each note or
 * hit to the renderers, which add into one buffer. A bad token throws out of RenderSong, so no
 * half-made buffer is returned.
 */
#include "audio/synth/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillo::synth {
namespace {

// Repeated, leading and trailing separators yield no empty parts, so extra spaces do not shift
// later steps. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == separator) {
            ++i;
            continue;
        }
        const size_t end = std::min(text.find(separator, i), text.size());
        parts.push_back(text.substr(i, end - i));
        i = end;
    }
    return parts;
}

// One sounding event of a pattern: the notes of a step and how many steps they last.
struct Step {
    size_t index = 0;
    size_t steps = 1;
    std::vector<int> notes;  // empty for a percussion hit
    double accent = 1.0;
};

std::vector<Step> ParseSteps(const Pattern& pattern, bool percussion) {
    std::vector<Step> out;
    const auto tokens = Split(pattern.steps, ' ');
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (token == ".") continue;
        if (token == "-") {
            // A hold must directly follow a sounding step or its earlier holds: "C4 - -" becomes
            // one step lasting 3, while "C4 . -" throws, since 0 + 1 is not 2.
            if (out.empty() || out.back().index + out.back().steps != i)
                throw std::invalid_argument("a hold with nothing to hold in \"" + pattern.steps + "\"");
            ++out.back().steps;
            continue;
        }
        Step step;
        step.index = i;
        if (percussion) {
            if (token != "x" && token != "X")
                throw std::invalid_argument("not a hit: \"" + std::string(token) + "\"");
            step.accent = token == "X" ? 1.0 : 0.55;
        } else {
            for (std::string_view name : Split(token, '+')) {
                const std::optional<int> note = ParseNoteName(name);
                if (!note) throw std::invalid_argument("not a note: \"" + std::string(name) + "\"");
                step.notes.push_back(*note);
            }
        }
        out.push_back(std::move(step));
    }
    return out;
}

double Swung(double beat, double swing) {
    const double fraction = beat - std::floor(beat);
    // Only positions on a half beat move: with a swing of 0.2, beat 1.5 becomes 1.6 while 1.0 and
    // 1.25 stay. The tolerance absorbs rounding in the computed beat.
    return std::abs(fraction - 0.5) < 1e-9 ? beat + swing * 0.5 : beat;
}

}  // namespace

std::optional<int> ParseNoteName(std::string_view name) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int note = kOffsets[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++note;
        ++i;
    } else if (name[i] == 'b') {
        --note;
        ++i;
    }
    // Exactly one octave digit must end the name; "C#" fails here because i already stands past
    // its last character.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    // C4 gives (4 + 1) * 12 + 0 = 60, and Bb2 gives 3 * 12 + 10 = 46.
    return (name[i] - '0' + 1) * 12 + note;
}

SampleBuffer RenderSong(const Song& song) {
    SampleBuffer out(song.Seconds());
    out.SetLooping(song.loop);
    const double beat = song.BeatSeconds();
    uint32_t seed = 1;
    for (const Track& track : song.tracks) {
        for (const Pattern& pattern : track.patterns) {
            for (const Step& step : ParseSteps(pattern, track.percussion)) {
                const double at =
                    Swung(pattern.startBeat + static_cast<double>(step.index) * pattern.stepBeats,
                          song.swing) *
                    beat;
                // At 100 bpm, a note over four half-beat steps with a legato of 0.85 is held 4 *
                // 0.5 * 0.6 * 0.85 = 1.02 seconds.
                const double held = static_cast<double>(step.steps) * pattern.stepBeats * beat * track.legato;
                // The seed advances once per step over the whole song, so renders repeat exactly
                // and the notes of a chord share a seed. Inserting a step changes the noise of
                // those after it.
                ++seed;
                if (track.percussion) {
                    NoiseHit hit = track.hit;
                    hit.start = at;
                    hit.gain *= track.gain * step.accent;
                    hit.pan = track.pan;
                    // The product spreads neighbouring seeds apart, and its unsigned overflow
                    // simply wraps.
                    hit.seed = seed * 2654435761u;
                    RenderNoise(out, hit);
                    continue;
                }
                for (const int note : step.notes) {
                    NoteEvent event;
                    event.start = at;
                    event.held = held;
                    event.midi = note + track.transpose;
                    event.gain = track.gain;
                    event.pan = track.pan;
                    event.seed = seed;
                    RenderNote(out, track.instrument, event);
                }
            }
        }
    }
    return out;
}

}  // namespace quillo::synth
