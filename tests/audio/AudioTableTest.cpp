// The audio table as it arrives, built in or by update: values brought into range, entries that
// could leave the assets refused, a broken update losing none of the shipped keys, and where a key's
// clip comes from.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioMgr.h"
#include "audio/AudioTable.h"
#include "audio/ClipSource.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioDevice.h"

namespace quillo::test {
namespace {

TEST(AudioTableTest, UpdatedValuesAreBroughtIntoRange) {
    struct Case {
        // The raw JSON text of one table entry; the loop below puts it under the key k.
        const char* entry;
        bool kept;
        // Compared only for kept entries, so the refused rows leave volume and interval at 0.
        float volume;
        float interval;
        const char* problem;  // a part of the logged line, "" for none
    };
    // A number out of range is pulled in and the entry stays: 1.7 becomes 1, -0.2 and -3 become 0.
    // A value of the wrong type, a missing file or a path that does not lie inside the assets
    // costs the whole entry. Either way exactly one problem is noted.
    const Case cases[] = {
        {R"({"file": "Audio/Sound/button"})", true, 1.0f, 0.0f, ""},
        {R"({"file": "Audio/Sound/button", "volume": 0.25, "interval": 0.5, "load": true})", true, 0.25f,
         0.5f, ""},
        {R"({"file": "Audio/Sound/button", "volume": 1.7})", true, 1.0f, 0.0f,
         "volume 1.700000 set to 1.000000"},
        {R"({"file": "Audio/Sound/button", "volume": -0.2})", true, 0.0f, 0.0f, "set to 0.000000"},
        {R"({"file": "Audio/Sound/button", "interval": -3})", true, 1.0f, 0.0f,
         "interval -3.000000 set to 0"},
        {R"({"file": "../../etc/passwd"})", false, 0, 0, "does not lie inside the assets"},
        {R"({"file": "/etc/passwd"})", false, 0, 0, "does not lie inside the assets"},
        {R"({"file": "Audio\\Sound\\button"})", false, 0, 0, "does not lie inside the assets"},
        {R"({"file": "Audio/../../x"})", false, 0, 0, "does not lie inside the assets"},
        {R"({"volume": 0.5})", false, 0, 0, "does not lie inside the assets"},
        {R"({"file": "Audio/Sound/button", "volume": "loud"})", false, 0, 0, "volume is not a number"},
        {R"({"file": 7})", false, 0, 0, "file is not a text"},
        {R"({"file": "Audio/Sound/button", "load": 1})", false, 0, 0, "load is not true or false"},
        {R"(5)", false, 0, 0, "the entry is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Makes a whole document of the entry, so the row 5 is parsed as {"k": 5}: valid JSON
        // whose entry is not an object.
        const AudioTable table = ParseAudioTable(std::string(R"({"k": )") + c.entry + "}");
        // Must stop the test on a mismatch, because at("k") below throws when the key is absent.
        ASSERT_EQ(table.entries.count("k"), c.kept ? 1u : 0u);
        if (c.kept) {
            // Exact comparison is fine here: 0, 0.25, 0.5 and 1 have exact float values.
            EXPECT_EQ(table.entries.at("k").volume, c.volume);
            EXPECT_EQ(table.entries.at("k").interval, c.interval);
        }
        // An empty text starts with its terminating zero, so this is false for the rows that
        // expect no problem.
        if (*c.problem) {
            ASSERT_EQ(table.problems.size(), 1u);
            EXPECT_NE(table.problems[0].find("cfgAudio k: "), std::string::npos) << table.problems[0];
            EXPECT_NE(table.problems[0].find(c.problem), std::string::npos) << table.problems[0];
        } else {
            EXPECT_TRUE(table.problems.empty());
        }
    }
    // Faults of the document rather than of an entry: no text, an array, a cut-off object and a
    // bare string each give an empty table and a single problem.
    for (const char* whole : {"", "[1, 2]", "{\"k\": ", "\"text\""}) {
        const AudioTable table = ParseAudioTable(whole);
        EXPECT_TRUE(table.entries.empty()) << whole;
        EXPECT_EQ(table.problems.size(), 1u) << whole;
    }
}

class AudioTableFixture : public ContextFixture {
protected:
    // Runs before each test body, so the shipped table is in place before LoadAudioTable or the
    // first sound asks for it.
    AudioTableFixture() {
        WriteAsset("Json/Other/cfgAudio.json", R"({
          "Click": {"file": "Audio/Sound/button", "volume": 0.7},
          "Paved": {"file": "Audio/Sound/RailPaved", "volume": 0.8}
        })");
    }
};

TEST_F(AudioTableFixture, AnUpdatedTableOverridesKeyByKey) {
    // One entry for each outcome of the merge: Click replaces a shipped key, Paved is refused for
    // its path, New adds a key with its volume brought into range.
    WriteLocal("Json/Other/cfgAudio.json", R"({
      "Click": {"file": "Audio/Sound/Victory", "volume": 0.5},
      "Paved": {"file": "../../../home/me/loud.wav", "volume": 3},
      "New": {"file": "Audio/Sound/StarGet", "volume": 9}
    })");
    LogCapture log;
    const AudioTable table = LoadAudioTable();
    // Click and Paved from the shipped table plus New; a refused update entry does not take its
    // key away.
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries.at("Click").file, "Audio/Sound/Victory");
    EXPECT_EQ(table.entries.at("Click").volume, 0.5f);
    // The refused entry leaves the shipped one in place.
    EXPECT_EQ(table.entries.at("Paved").file, "Audio/Sound/RailPaved");
    EXPECT_EQ(table.entries.at("Paved").volume, 0.8f);
    // The 9 from the update is cut to 1, the top of the range.
    EXPECT_EQ(table.entries.at("New").volume, 1.0f);
    // One line for the refused Paved and one for New's volume. Paved's volume of 3 adds no line of
    // its own, since the entry is already dropped for its path.
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(AudioTableFixture, ABrokenUpdateLosesNothing) {
    // The text breaks off after "file":, so the update as a whole cannot be parsed and none of it
    // is used.
    WriteLocal("Json/Other/cfgAudio.json", R"({"Click": {"file": )");
    LogCapture log;
    const AudioTable table = LoadAudioTable();
    EXPECT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries.at("Click").file, "Audio/Sound/button");
    // The broken document is reported once, not once for each key it might have held.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].text.find("cfgAudio: not valid JSON"), std::string::npos) << log.entries[0].text;
}

TEST_F(AudioTableFixture, AShippedFileWinsOverTheRecipe) {
    // Four bytes do here: the lookup does not need a playable file, and the recording device only
    // notes the path.
    WriteAsset("Audio/Sound/button.wav", "RIFF");
    // A file that is a link out of the assets is not taken.
    TempDir outside;
    // The target has to exist. With a dangling link the lookup could pass it over for being
    // missing, and the test would not show that leaving the assets is the reason.
    ASSERT_TRUE(platform::fs::WriteText(outside / "loud.ogg", "OggS"));
    std::filesystem::create_symlink(outside / "loud.ogg", assets / "Audio/Sound/RailPaved.ogg");

    // Table paths carry no extension; the lookup finds button.wav for Audio/Sound/button.
    const ClipSource click = FindClipSource(assets.path(), "Audio/Sound/button");
    EXPECT_EQ(click.file, assets / "Audio/Sound/button.wav");
    const ClipSource paved = FindClipSource(assets.path(), "Audio/Sound/RailPaved");
    EXPECT_TRUE(paved.file.empty());
    EXPECT_NE(paved.recipe, nullptr);
    // Neither a file nor a recipe exists at this path, so the source counts as not found.
    EXPECT_FALSE(FindClipSource(assets.path(), "Audio/Sound/NoSuchClip").found());
    // The path is refused although button.wav is there under its proper name.
    EXPECT_FALSE(FindClipSource(assets.path(), "../Audio/Sound/button").found());

    auto owned = std::make_unique<RecordingAudioDevice>();
    // Taken before the move below, which leaves owned empty; the device itself stays where it is
    // and now belongs to the audio manager.
    RecordingAudioDevice& device = *owned;
    AudioMgr& audio = AudioMgr::Instance();
    audio.UseDevice(std::move(owned));
    audio.PlaySound("Click");
    audio.PlaySound("Paved");
    // Only Click reached the device as a file; the linked RailPaved.ogg was never handed to it.
    EXPECT_EQ(device.files, std::vector<std::string>{assets / "Audio/Sound/button.wav"});
    // Both plays left a clip, in the order played, so index 1 is Paved. The size is asserted first
    // because that index is read next.
    ASSERT_EQ(device.clips.size(), 2u);
    EXPECT_GT(device.clips[1].frames(), 0u) << "the recipe made the other clip";
}

// The shipped table names every key the game plays, and each has a clip.
TEST(ShippedAudioTableTest, EveryKeyTheGamePlaysHasAClip) {
    // An empty data directory, so no update stored on this machine can override the shipped table.
    // It is declared before the context and so outlives it.
    TempDir data;
    platform::RuntimeOptions options;  // the shipped assets
    options.dataDir = data.path();
    GameContext context(platform::Runtime::CreateHeadless(options));
    LogCapture log;
    const AudioTable table = LoadAudioTable();
    // Silence means that no shipped entry was refused or had a value corrected.
    EXPECT_TRUE(log.entries.empty());
    for (const char* key : {"bgm1", "Gamebgm", "StartLV", "Victory", "RailPaved", "Shovel", "RailSwitch",
                            "CorrectConnect", "WrongConnect2", "Driving", "StarGet", "getRew", "chest_open",
                            "ChapterlvSwitch", "model_select", "button"}) {
        const auto it = table.entries.find(key);
        ASSERT_NE(it, table.entries.end()) << key;
        EXPECT_TRUE(FindClipSource(context.Runtime().resources().assetsDir(), it->second.file).found())
            << key;
    }
}

}  // namespace
}  // namespace quillo::test
