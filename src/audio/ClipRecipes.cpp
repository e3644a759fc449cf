/*
 * Synthesises the game's clips from code alone. A render function fills a SampleBuffer with notes
 * and noise hits, or builds a Song of tracks for RenderSong, and turns the result into samples at
 * a chosen peak. ClipRecipes ties the functions to clip paths and loop flags, and FindClipRecipe
 * searches that list. The functions take no arguments and read nothing here but constants and
 * their own locals, which suits them to AudioMgr's workers. Inside a song's patterns, starts and
 * steps are in beats.
 */
#include "audio/ClipRecipes.h"

#include <array>
#include <string>

#include "audio/synth/Instrument.h"
#include "audio/synth/Sequencer.h"

namespace quillo {
namespace {

using namespace synth;

// Loudness targets: short sounds peak a little below full scale, music sits under them.
constexpr double kSoundPeak = 0.7;
constexpr double kLoopPeak = 0.45;
constexpr double kMusicPeak = 0.5;

// --- the instruments of the set ---

Instrument Chime() {
    // The instrument functions return a new value, so a caller may alter its copy, as Victory does
    // with the bell of Lead. A change made here reaches every clip that uses the instrument.
    Instrument i;
    i.wave = Wave::Sine;
    i.bell = 0.35;
    i.envelope = {0.002, 0.45, 0.0, 0.05};
    i.cutoffHz = 9000.0;
    i.cutoffFloorHz = 2500.0;
    return i;
}

Instrument Pluck() {
    Instrument i;
    i.wave = Wave::Square;
    i.duty = 0.3;
    i.detuneCents = 6.0;
    i.envelope = {0.003, 0.25, 0.15, 0.12};
    i.cutoffHz = 3200.0;
    i.cutoffFloorHz = 450.0;
    return i;
}

// The vibrato of 10 cents is a tenth of a semitone. GameMusic replaces the wave, duty and cutoffs
// on its copy and keeps this vibrato and envelope.
Instrument Lead() {
    Instrument i;
    i.wave = Wave::Triangle;
    i.detuneCents = 4.0;
    i.vibratoHz = 5.0;
    i.vibratoCents = 10.0;
    i.envelope = {0.02, 0.15, 0.7, 0.1};
    i.cutoffHz = 5000.0;
    i.cutoffFloorHz = 1500.0;
    return i;
}

Instrument Bass() {
    Instrument i;
    i.wave = Wave::Triangle;
    i.envelope = {0.005, 0.2, 0.6, 0.08};
    i.cutoffHz = 1200.0;
    i.cutoffFloorHz = 600.0;
    return i;
}

Instrument Pad() {
    Instrument i;
    i.wave = Wave::Saw;
    i.detuneCents = 9.0;
    i.envelope = {0.12, 0.4, 0.6, 0.35};
    i.cutoffHz = 1100.0;
    i.cutoffFloorHz = 500.0;
    return i;
}

Instrument Whistle() {
    Instrument i;
    i.wave = Wave::Sine;
    i.breath = 0.18;
    i.vibratoHz = 6.0;
    i.vibratoCents = 14.0;
    i.glideSemitones = -0.4;  // the pressure drops as the whistle dies
    i.envelope = {0.04, 0.05, 0.9, 0.12};
    i.cutoffHz = 7000.0;
    i.cutoffFloorHz = 3000.0;
    return i;
}

// A burst of noise as long as its strike: the band sweeps from fromHz to toHz while it sounds.
NoiseHit Burst(double length, double fromHz, double toHz, double attack, double highPass = 0.0) {
    NoiseHit h;
    // The length goes into both the held time and the envelope, so whoever changes it afterwards
    // sets both, as Button does.
    h.held = length;
    h.fromHz = fromHz;
    h.toHz = toHz;
    h.highPass = highPass;
    h.envelope = Hit(attack, length);
    return h;
}

NoiseHit Thud(double start, double gain) {
    NoiseHit h = Burst(0.07, 1600.0, 200.0, 0.001);
    h.start = start;
    h.gain = gain;
    return h;
}

// The caller chooses the seed, so that two clacks close together, as in RailSwitch, need not ask
// for the same noise.
NoiseHit Clack(double start, double gain, uint32_t seed) {
    NoiseHit h = Burst(0.035, 5000.0, 1200.0, 0.0005, 0.5);
    h.start = start;
    h.gain = gain;
    h.seed = seed;
    return h;
}

void Note(SampleBuffer& out, const Instrument& inst, double start, double held, double midi, double gain,
          double pan = 0.0) {
    NoteEvent e;
    e.start = start;
    e.held = held;
    e.midi = midi;
    e.gain = gain;
    e.pan = pan;
    // The seed follows from pitch and start, so a note gets the same one on each run: note 76 at
    // time 0 gives 76 * 131 = 9956, plus 1 is 9957. The 1 keeps the seed off zero for note 0 at
    // time 0.
    e.seed = static_cast<uint32_t>(midi * 131.0 + start * 1000.0) + 1u;
    RenderNote(out, inst, e);
}

// The same steps in every bar of the song, a step of stepBeats.
std::vector<Pattern> EachBar(const Song& song, double stepBeats, const std::string& steps) {
    // Needs song.bars and song.beatsPerBar set beforehand. With four beats to a bar the patterns
    // start at beats 0, 4, 8 and so on, so the steps should fill one bar: eight steps of 0.5 do.
    std::vector<Pattern> patterns;
    for (int bar = 0; bar < song.bars; ++bar)
        patterns.push_back({static_cast<double>(bar * song.beatsPerBar), stepBeats, steps});
    return patterns;
}

// Steps that walk the notes of one chord a bar: "0 1 2 1" over {"F4", "A4", "C5"} gives "F4 A4 C5 A4".
std::string Arpeggio(const std::vector<std::array<const char*, 3>>& chords, std::string_view order) {
    std::string out;
    for (const auto& chord : chords) {
        for (const char c : order) {
            if (c == ' ') continue;
            if (!out.empty()) out += ' ';
            // A dot is passed on as a step of its own. Other characters index a chord of three
            // notes without a check, so order may hold just 0, 1 and 2 besides dots and spaces.
            out += c == '.' ? "." : chord[static_cast<size_t>(c - '0')];
        }
    }
    return out;
}

// --- short sounds ---

platform::PcmClip RailPaved() {
    SampleBuffer out(0.22);
    RenderNoise(out, Thud(0.0, 1.0));
    Instrument tok;
    tok.wave = Wave::Triangle;
    tok.glideSemitones = -5.0;
    tok.envelope = Hit(0.001, 0.12);
    tok.cutoffHz = 4000.0;
    tok.cutoffFloorHz = 800.0;
    Note(out, tok, 0.0, 0.12, 79.0, 0.6);
    Note(out, Chime(), 0.012, 0.05, 96.0, 0.12, 0.2);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip Shovel() {
    SampleBuffer out(0.36);
    NoiseHit scrape = Burst(0.26, 5000.0, 1100.0, 0.02, 0.8);
    scrape.seed = 41;
    RenderNoise(out, scrape);
    RenderNoise(out, Thud(0.0, 0.9));
    RenderNoise(out, Thud(0.2, 0.35));
    return out.ToPcm(kSoundPeak);
}

// Two strokes 0.085 apart, each a clack and a lever note begun together. The second note is five
// semitones lower and panned to the other side.
platform::PcmClip RailSwitch() {
    SampleBuffer out(0.3);
    RenderNoise(out, Clack(0.0, 1.0, 11));
    RenderNoise(out, Clack(0.085, 0.8, 12));
    Instrument lever;
    lever.wave = Wave::Square;
    lever.duty = 0.25;
    lever.envelope = Hit(0.002, 0.07);
    lever.cutoffHz = 2600.0;
    lever.cutoffFloorHz = 600.0;
    Note(out, lever, 0.0, 0.07, 76.0, 0.35, -0.15);
    Note(out, lever, 0.085, 0.07, 71.0, 0.35, 0.15);
    return out.ToPcm(kSoundPeak);
}

// Rises five semitones, from 76 to 81, where WrongConnect2 falls by five. The second note is held
// until 0.09 + 0.4 = 0.49, which leaves 0.13 of the buffer after it.
platform::PcmClip CorrectConnect() {
    SampleBuffer out(0.62);
    Note(out, Chime(), 0.0, 0.3, 76.0, 0.8, -0.2);
    Note(out, Chime(), 0.09, 0.4, 81.0, 1.0, 0.2);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip WrongConnect2() {
    SampleBuffer out(0.56);
    Instrument buzz;
    buzz.wave = Wave::Square;
    buzz.duty = 0.4;
    buzz.detuneCents = 14.0;
    buzz.envelope = {0.005, 0.1, 0.6, 0.06};
    buzz.cutoffHz = 1800.0;
    buzz.cutoffFloorHz = 500.0;
    Note(out, buzz, 0.0, 0.11, 55.0, 0.8);
    // Set between the two calls, so just the second note sags by a semitone.
    buzz.glideSemitones = -1.0;
    Note(out, buzz, 0.14, 0.26, 50.0, 0.8);
    NoiseHit steam = Burst(0.38, 3000.0, 900.0, 0.03, 0.5);
    steam.start = 0.1;
    steam.gain = 0.35;
    steam.seed = 77;
    RenderNoise(out, steam);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip StarGet() {
    SampleBuffer out(0.75);
    // A major chord going up, its notes 0.06 apart, with the pan stepping through -0.3, -0.1, 0.1
    // and 0.3. The sparkle begins at 0.18, together with the fourth note.
    const double notes[] = {84.0, 88.0, 91.0, 96.0};
    for (int i = 0; i < 4; ++i)
        Note(out, Chime(), 0.06 * i, 0.2, notes[i], 0.7, -0.3 + 0.2 * i);
    NoiseHit sparkle = Burst(0.3, 12000.0, 7000.0, 0.01, 0.95);
    sparkle.start = 0.18;
    sparkle.gain = 0.12;
    RenderNoise(out, sparkle);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip GetReward() {
    SampleBuffer out(0.5);
    Instrument coin;
    coin.wave = Wave::Square;
    coin.envelope = {0.002, 0.3, 0.0, 0.05};
    coin.cutoffHz = 6000.0;
    coin.cutoffFloorHz = 1500.0;
    Note(out, coin, 0.0, 0.06, 83.0, 0.45);
    Note(out, coin, 0.07, 0.34, 88.0, 0.5);
    Note(out, Chime(), 0.07, 0.3, 100.0, 0.2, 0.2);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip ChestOpen() {
    SampleBuffer out(0.95);
    Instrument creak;
    creak.wave = Wave::Saw;
    creak.glideSemitones = 7.0;
    creak.vibratoHz = 11.0;
    creak.vibratoCents = 40.0;
    creak.envelope = {0.05, 0.2, 0.4, 0.08};
    creak.cutoffHz = 900.0;
    creak.cutoffFloorHz = 400.0;
    Note(out, creak, 0.0, 0.28, 45.0, 0.6);
    // The creak is held until 0.28 and the chimes start after it, at 0.32, 0.39, 0.46 and 0.53,
    // panned the opposite way to those of StarGet.
    const double notes[] = {79.0, 83.0, 86.0, 91.0};
    for (int i = 0; i < 4; ++i)
        Note(out, Chime(), 0.32 + 0.07 * i, 0.25, notes[i], 0.6, 0.3 - 0.2 * i);
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip ChapterSwitch() {
    SampleBuffer out(0.32);
    NoiseHit whoosh;
    whoosh.held = 0.24;
    whoosh.fromHz = 700.0;
    whoosh.toHz = 4000.0;
    whoosh.highPass = 0.6;
    whoosh.gain = 0.6;
    whoosh.seed = 23;
    whoosh.envelope = {0.12, 0.12, 0.0, 0.0};
    RenderNoise(out, whoosh);
    Note(out, Pluck(), 0.1, 0.08, 72.0, 0.5);
    return out.ToPcm(kSoundPeak * 0.8);
}

platform::PcmClip ModelSelect() {
    SampleBuffer out(0.12);
    Instrument pop;
    pop.wave = Wave::Sine;
    pop.glideSemitones = 7.0;
    pop.envelope = Hit(0.002, 0.09);
    Note(out, pop, 0.0, 0.09, 74.0, 1.0);
    return out.ToPcm(kSoundPeak * 0.8);
}

platform::PcmClip Button() {
    SampleBuffer out(0.1);
    NoiseHit tick = Clack(0.0, 0.5, 5);
    // Shortens the clack from 0.035 to 0.02 in both places that carry its length; its sweep, high
    // pass and seed stay.
    tick.held = 0.02;
    tick.envelope = Hit(0.0005, 0.02);
    RenderNoise(out, tick);
    Instrument tip;
    tip.wave = Wave::Triangle;
    tip.envelope = Hit(0.001, 0.06);
    Note(out, tip, 0.0, 0.06, 84.0, 0.5);
    return out.ToPcm(kSoundPeak * 0.8);
}

// A steam whistle: a short toot, then a long one, three pipes together.
platform::PcmClip StartLevel() {
    // The pipes lie 3 and 4 semitones apart, a minor chord. The toot is held to 0.18 and the long
    // whistle from 0.3 to 0.9, within a buffer of 1.15.
    SampleBuffer out(1.15);
    for (const double pipe : {73.0, 76.0, 80.0}) {
        Note(out, Whistle(), 0.0, 0.18, pipe, 0.5);
        Note(out, Whistle(), 0.3, 0.6, pipe, 0.55);
    }
    return out.ToPcm(kSoundPeak);
}

platform::PcmClip Victory() {
    // Six beats at 150 a minute last 2.4 seconds. Lead, chords, bass, sparkle and brush all strike
    // on beat 3, 1.2 seconds in, where the closing chord falls, so a change to one part's steps
    // has to keep that beat.
    Song song;
    song.bpm = 150.0;
    song.beatsPerBar = 6;  // one bar of fanfare; the last chord has rung out by its end
    song.bars = 1;
    song.loop = false;
    Track lead{Lead()};
    lead.instrument.bell = 0.15;
    lead.gain = 0.55;
    lead.patterns = {{0.0, 0.5, "G4 C5 E5 G5 . E5 C6 - - - - -"}};
    Track chords{Pluck()};
    chords.gain = 0.3;
    chords.patterns = {{0.0, 1.0, "C4+E4+G4 - G3+B3+D4 C4+E4+G4+C5 - -"}};
    Track bass{Bass()};
    bass.gain = 0.6;
    bass.patterns = {{0.0, 1.0, "C3 E3 G2 C3 - -"}};
    Track sparkle{Chime()};
    sparkle.gain = 0.3;
    sparkle.pan = 0.3;
    sparkle.patterns = {{3.0, 0.25, "C6 E6 G6 C7"}};
    Track brush;
    brush.percussion = true;
    brush.hit = Clack(0.0, 0.25, 3);
    brush.patterns = {{0.0, 0.5, "x . x . X . X"}};
    song.tracks = {lead, chords, bass, sparkle, brush};
    return RenderSong(song).ToPcm(kSoundPeak);
}

// Two bars of a car on the rails: steam chuffs on the eighths and the joints' clickety-clack.
platform::PcmClip Driving() {
    // Two beats at 120 a minute make a loop of one second. The patterns fill it exactly, with 4
    // steps of 0.5, 8 of 0.25 and 2 of 1, so the parts come round together.
    Song song;
    song.bpm = 120.0;
    song.beatsPerBar = 2;
    song.bars = 1;
    Track chuff;
    chuff.percussion = true;
    chuff.hit = Burst(0.12, 2500.0, 700.0, 0.01, 0.4);
    chuff.gain = 0.5;
    chuff.patterns = {{0.0, 0.5, "X x X x"}};
    Track joints;
    joints.percussion = true;
    joints.hit = Clack(0.0, 0.6, 9);
    joints.patterns = {{0.0, 0.25, "x x . . . . . ."}};
    Track rumble;
    rumble.percussion = true;
    rumble.hit = Thud(0.0, 0.5);
    rumble.patterns = {{0.0, 1.0, "x x"}};
    song.tracks = {chuff, joints, rumble};
    return RenderSong(song).ToPcm(kLoopPeak);
}

// --- music ---

// The main screen's tune: an easy-going branch-line tune in F, swung.
platform::PcmClip MainMusic() {
    Song song;
    song.bpm = 92.0;
    song.bars = 8;
    song.swing = 0.25;
    const std::vector<std::array<const char*, 3>> chords = {
        {"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"},
        {"F3", "A3", "C4"}, {"A2", "C3", "E3"}, {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"}};
    Track pad{Pad()};
    pad.gain = 0.12;
    pad.legato = 0.95;
    // Three patterns start together, one per chord note, so a chord lasts four beats; the eight
    // chords cover the same 32 beats as the lead.
    pad.patterns = {{0.0, 4.0, Arpeggio(chords, "0")},
                    {0.0, 4.0, Arpeggio(chords, "1")},
                    {0.0, 4.0, Arpeggio(chords, "2")}};
    Track pluck{Pluck()};
    pluck.gain = 0.22;
    pluck.transpose = 12.0;
    pluck.pan = 0.25;
    pluck.patterns = {{0.0, 0.5, Arpeggio(chords, "0 1 2 1 0 1 2 1")}};
    Track bass{Bass()};
    bass.gain = 0.55;
    // Two octaves separate pluck and bass: over the chord on F3, the pluck starts on F4 and the
    // bass on F2.
    bass.transpose = -12.0;
    bass.patterns = {{0.0, 2.0, Arpeggio(chords, "0 2")}};
    Track lead{Lead()};
    lead.gain = 0.4;
    lead.pan = -0.15;
    // The rows are joined into one string, so the trailing space keeps a row's last step apart
    // from the next row's first. A row has 16 steps of 0.5, and the four rows give 64 steps or 32
    // beats.
    lead.patterns = {{0.0, 0.5,
                      "C5 - A4 - F4 - A4 C5 D5 - - C5 A4 - . . "
                      "Bb4 - D5 - F5 - D5 Bb4 C5 - - - . . G4 A4 "
                      "A4 - C5 - F5 - E5 D5 C5 - - A4 E4 - A4 C5 "
                      "D5 - Bb4 - C5 - E5 - F5 - - - - - . ."}};
    Track brush;
    brush.percussion = true;
    brush.hit = Burst(0.05, 9000.0, 4000.0, 0.002, 0.85);
    brush.gain = 0.18;
    brush.pan = 0.35;
    brush.patterns = EachBar(song, 0.5, "x x X x x x X x");
    Track block;
    block.percussion = true;
    block.hit = Clack(0.0, 0.3, 17);
    // The band is lowered after Clack has set it; the hit's length and envelope stay.
    block.hit.fromHz = 2600.0;
    block.hit.toHz = 1400.0;
    block.hit.highPass = 0.2;
    block.pan = -0.3;
    block.patterns = EachBar(song, 1.0, ". x . x");
    song.tracks = {pad, pluck, bass, lead, brush, block};
    return RenderSong(song).ToPcm(kMusicPeak);
}

// The tune under a level: lighter, in C, with the rails' rhythm and a melody that leaves room to think.
platform::PcmClip GameMusic() {
    Song song;
    song.bpm = 104.0;
    song.bars = 8;
    song.swing = 0.2;
    // The bass plays these chords as written, the pad one octave higher and the pluck two.
    const std::vector<std::array<const char*, 3>> chords = {
        {"C3", "E3", "G3"}, {"A2", "C3", "E3"}, {"F2", "A2", "C3"}, {"G2", "B2", "D3"},
        {"C3", "E3", "G3"}, {"E2", "G2", "B2"}, {"F2", "A2", "C3"}, {"G2", "B2", "D3"}};
    Track pad{Pad()};
    pad.gain = 0.09;
    pad.transpose = 12.0;
    pad.legato = 0.95;
    pad.patterns = {{0.0, 4.0, Arpeggio(chords, "0")},
                    {0.0, 4.0, Arpeggio(chords, "1")},
                    {0.0, 4.0, Arpeggio(chords, "2")}};
    Track pluck{Pluck()};
    pluck.gain = 0.2;
    pluck.transpose = 24.0;
    pluck.pan = -0.25;
    pluck.patterns = {{0.0, 0.5, Arpeggio(chords, "0 2 1 2 0 2 1 2")}};
    Track bass{Bass()};
    bass.gain = 0.55;
    bass.patterns = {{0.0, 1.0, Arpeggio(chords, "0 . 2 .")}};
    Track lead{Lead()};
    lead.instrument.wave = Wave::Square;
    lead.instrument.duty = 0.25;
    lead.instrument.cutoffHz = 2600.0;
    lead.instrument.cutoffFloorHz = 900.0;
    lead.gain = 0.22;
    lead.pan = 0.15;
    lead.patterns = {{0.0, 0.5,
                      "E5 - G5 - E5 - C5 - A4 - C5 - E5 - - . "
                      "F5 - E5 - D5 - C5 - D5 - - - B4 - G4 - "
                      "E5 - G5 - C6 - G5 - B4 - E5 - G5 - E5 - "
                      "A5 - G5 - F5 - D5 - C5 - - - - - . ."}};
    Track rails;
    rails.percussion = true;
    rails.hit = Clack(0.0, 0.3, 29);
    rails.pan = 0.3;
    // Sixteen steps of 0.25 fill four beats, as the two steps of 2 do for the thud.
    rails.patterns = EachBar(song, 0.25, "X x . . x . x . X x . . x . x .");
    Track thud;
    thud.percussion = true;
    thud.hit = Thud(0.0, 0.5);
    thud.patterns = EachBar(song, 2.0, "x x");
    song.tracks = {pad, pluck, bass, lead, rails, thud};
    return RenderSong(song).ToPcm(kMusicPeak);
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the pointers from
// FindClipRecipe stay valid. A path has to equal the file value in the audio table to be found;
// the flag tells StartMusicAhead which clips merit a worker.
const std::vector<ClipRecipe>& ClipRecipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"Audio/Music/bgm1", true, MainMusic},
        {"Audio/Music/Gamebgm", true, GameMusic},
        {"Audio/Sound/StartLV", false, StartLevel},
        {"Audio/Sound/Victory", false, Victory},
        {"Audio/Sound/RailPaved", false, RailPaved},
        {"Audio/Sound/Shovel", false, Shovel},
        {"Audio/Sound/RailSwitch", false, RailSwitch},
        {"Audio/Sound/CorrectConnect", false, CorrectConnect},
        {"Audio/Sound/WrongConnect2", false, WrongConnect2},
        {"Audio/Sound/Driving", true, Driving},
        {"Audio/Sound/StarGet", false, StarGet},
        {"Audio/Sound/getRew", false, GetReward},
        {"Audio/Sound/chest_open", false, ChestOpen},
        {"Audio/Sound/ChapterlvSwitch", false, ChapterSwitch},
        {"Audio/Sound/model_select", false, ModelSelect},
        {"Audio/Sound/button", false, Button},
    };
    return recipes;
}

// Compares whole paths, case included, and the first match wins. Null means there is no recipe,
// upon which ClipOfFile warns and caches 0.
const ClipRecipe* FindClipRecipe(std::string_view path) {
    for (const ClipRecipe& recipe : ClipRecipes())
        if (recipe.path == path) return &recipe;
    return nullptr;
}

}  // namespace quillo
