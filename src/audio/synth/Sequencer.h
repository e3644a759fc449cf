#pragma once
// A small sequencer for whole bars: tracks of steps written as text, rendered at a tempo into a buffer
// exactly as long as the bars. A looping song wraps its ringing tails to the start, so the loop joins
// without a click or a gap.
//
// A pattern is a run of steps, each `step` beats long, separated by spaces:
//   C4 E4 G4+C5   a note, or several sounding together;  F#3 Bb2   sharps and flats
//   -             the note before is held one step longer
//   .             silence
//   x X           a hit of a percussion track (X louder)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/synth/Instrument.h"
#include "audio/synth/SampleBuffer.h"

namespace quillo::synth {

struct Pattern {
    double startBeat = 0.0;
    double stepBeats = 1.0;
    std::string steps;
};

struct Track {
    Instrument instrument;
    bool percussion = false;
    NoiseHit hit;  // what a percussion step plays (its start is set per step)
    double gain = 1.0;
    double pan = 0.0;
    double legato = 0.85;    // share of a note's steps it is held before its release
    double transpose = 0.0;  // semitones
    std::vector<Pattern> patterns;
};

struct Song {
    double bpm = 100.0;
    int beatsPerBar = 4;
    int bars = 8;
    double swing = 0.0;  // 0…0.5 of a beat half: how late the off-beat eighths fall
    bool loop = true;
    std::vector<Track> tracks;

    double BeatSeconds() const { return 60.0 / bpm; }
    double Seconds() const { return bars * beatsPerBar * BeatSeconds(); }
};

// MIDI note number of a name such as "C4" (60), "F#3", "Bb2"; nothing for anything else.
std::optional<int> ParseNoteName(std::string_view name);

// Renders every track. A step that is not in the notation throws std::invalid_argument naming it:
// recipes are code, and a test renders them all.
SampleBuffer RenderSong(const Song& song);

}  // namespace quillo::synth
