// The synthesised clips: every recipe renders, at the level and length it was made for, to exactly the
// samples it made before (a change to the synthesiser or a recipe shows here), and the sequencer's
// notation and loop seam.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "audio/ClipRecipes.h"
#include "audio/synth/Sequencer.h"

namespace quillo::test {
namespace {

// Hashes the low byte of each sample before the high one by shifting, not by reading memory, so
// the result is the same whatever the machine's byte order. A sample of -2 is 0xFFFE and feeds in
// 0xFE, then 0xFF.
uint64_t Fnv1a(const platform::PcmClip& clip) {
    uint64_t hash = 1469598103934665603ull;
    for (const int16_t s : clip.samples) {
        for (const int shift : {0, 8}) {
            hash ^= static_cast<uint8_t>(static_cast<uint16_t>(s) >> shift);
            // Meant to overflow: unsigned arithmetic wraps modulo 2^64.
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// The largest distance from zero. It works in int because -32768 has the magnitude 32768, which
// int16_t cannot hold. An empty clip gives 0.
int Peak(const platform::PcmClip& clip) {
    int peak = 0;
    for (const int16_t s : clip.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(ClipRecipesTest, EveryClipRendersAsBefore) {
    struct Expected {
        uint64_t hash;
        size_t frames;
    };
    // Keyed by recipe path, so the order of the recipes does not matter. The frame count is kept
    // beside the hash so that a change of length can be told from a change of sound.
    const std::map<std::string, Expected> expected = {
        {"Audio/Music/bgm1", {16540979554261571707ull, 920348}},
        {"Audio/Music/Gamebgm", {9064262840743519594ull, 814154}},
        {"Audio/Sound/StartLV", {17485144026772964947ull, 50715}},
        {"Audio/Sound/Victory", {16475669884184692909ull, 105840}},
        {"Audio/Sound/RailPaved", {12916561100681407650ull, 9702}},
        {"Audio/Sound/Shovel", {6148571131621602639ull, 15876}},
        {"Audio/Sound/RailSwitch", {3265511450198147758ull, 13230}},
        {"Audio/Sound/CorrectConnect", {2223063746891942290ull, 27342}},
        {"Audio/Sound/WrongConnect2", {3762297044558092339ull, 24696}},
        {"Audio/Sound/Driving", {1652935824280332443ull, 44100}},
        {"Audio/Sound/StarGet", {2815014265417175504ull, 33075}},
        {"Audio/Sound/getRew", {3527371258801321598ull, 22050}},
        {"Audio/Sound/chest_open", {3203852098574130297ull, 41895}},
        {"Audio/Sound/ChapterlvSwitch", {8098469924396554991ull, 14112}},
        {"Audio/Sound/model_select", {912675335210425391ull, 5292}},
        {"Audio/Sound/button", {129492696588904675ull, 4410}},
    };
    for (const ClipRecipe& recipe : ClipRecipes()) {
        SCOPED_TRACE(std::string(recipe.path));
        const platform::PcmClip clip = recipe.render();
        // Two samples make a frame, so an odd count would end in half a frame.
        ASSERT_EQ(clip.samples.size() % 2, 0u);
        // Loud enough to hear, never clipped: sounds peak near -3 dBFS, music and loops lower.
        const int peak = Peak(clip);
        // Out of 32768, the limits are about 0.31 and 0.70 of full scale, or roughly -10.3 and
        // -3.1 dBFS.
        EXPECT_GT(peak, 10000);
        EXPECT_LE(peak, 23000);
        const auto it = expected.find(std::string(recipe.path));
        if (it == expected.end()) {
            // A recipe without a hash fails with a line that can be pasted into the table above
            // once the clip is as wanted.
            ADD_FAILURE() << "no hash for this clip yet: {\"" << recipe.path << "\", {" << Fnv1a(clip)
                          << "ull, " << clip.frames() << "}},";
            // Goes on to the next recipe, as there is no table entry to compare with.
            continue;
        }
        EXPECT_EQ(clip.frames(), it->second.frames);
        EXPECT_EQ(Fnv1a(clip), it->second.hash);
    }
    // Catches the reverse case: a hash left behind for a recipe that is gone makes the table
    // longer than the list.
    EXPECT_EQ(expected.size(), ClipRecipes().size());
}

TEST(ClipRecipesTest, NoteNames) {
    // The number is 12 * (octave + 1) plus the semitone above C: F#3 is 48 + 6 = 54. The octave
    // belongs to the letter, so Cb4 is 60 - 1 = 59 and does not drop an octave.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69},  {"F#3", 54}, {"Bb2", 46},
                                                 {"Cb4", 59}, {"B8", 119}, {"C0", 12}};
    for (const auto& [name, midi] : cases)
        EXPECT_EQ(synth::ParseNoteName(name), midi) << name;
    // The letter must be a capital from A to G, followed by exactly one octave digit; B8 is still
    // read, C9 is not.
    for (const char* bad : {"", "C", "H4", "c4", "C#", "C44", "C9", "x"})
        EXPECT_EQ(synth::ParseNoteName(bad), std::nullopt) << bad;
}

TEST(ClipRecipesTest, SongsAreExactlyTheirBarsAndLoopsWrapTheirTails) {
    synth::Song song;
    song.bpm = 120.0;
    song.beatsPerBar = 2;
    song.bars = 1;  // one second
    synth::Track track;
    track.instrument.envelope = {0.001, 0.1, 0.8, 0.3};  // rings 0.3 s past its step
    // At 120 beats per minute a beat is 0.5 s, so the step runs from 0.75 s to 1.0 s and its whole
    // release falls beyond the end of the bar.
    track.patterns = {{1.5, 0.5, "A4"}};                 // the last step of the bar
    song.tracks = {track};
    // 0.1 s is 4410 frames, well within the 0.3 s release.
    const size_t early = static_cast<size_t>(0.1 * synth::kSampleRate);  // frames near the start

    const platform::PcmClip looped = synth::RenderSong(song).ToPcm(0.5);
    // The length stays at one second: the tail is mixed into the start and not added to the end.
    EXPECT_EQ(looped.frames(), 44100u);
    int ringing = 0;
    // Twice the frame count, because the samples of the two channels alternate.
    for (size_t i = 0; i < early * 2; ++i)
        ringing = std::max(ringing, std::abs(static_cast<int>(looped.samples[i])));
    EXPECT_GT(ringing, 1000) << "the note's release goes on at the loop's start";

    // The same song without the loop: its only note begins at 0.75 s, so the first 0.1 s must be
    // exactly zero.
    song.loop = false;
    const platform::PcmClip once = synth::RenderSong(song).ToPcm(0.5);
    for (size_t i = 0; i < early * 2; ++i)
        ASSERT_EQ(once.samples[i], 0) << "a clip that plays once starts in silence";
}

TEST(ClipRecipesTest, NotationMistakesAreNamed) {
    // The flag says whether the track is percussion. The kind of track decides what is a mistake:
    // x is refused on a pitched track, the note name C4 on a percussion one.
    const std::pair<const char*, bool> cases[] = {{"C4 H4", false}, {"- C4", false}, {"C4+Q2", false},
                                                  {"x", false},     {"x y", true},   {"C4", true}};
    for (const auto& [steps, percussion] : cases) {
        synth::Song song;
        synth::Track track;
        track.percussion = percussion;
        track.patterns = {{0.0, 1.0, steps}};
        song.tracks = {track};
        // The notation is read when the song is rendered, so building the song with a bad pattern
        // does not throw.
        EXPECT_THROW(synth::RenderSong(song), std::invalid_argument) << steps;
    }
}

}  // namespace
}  // namespace quillo::test
