// The audio manager over a recording device: the sound players' rotation, the interval rule, looping
// sounds by alias, the music and sound switches, and the audio table's check of updated values.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioMgr.h"
#include "datacenter/DataManager.h"
#include "economy/DB.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioDevice.h"

namespace quillo::test {
namespace {

// Short recipes stand in for every key, so making a clip is quick.
constexpr const char* kTable = R"({
  "Click": {"file": "Audio/Sound/button", "volume": 0.7},
  "Paved": {"file": "Audio/Sound/RailPaved", "volume": 0.8, "interval": 0.5},
  "Driving": {"file": "Audio/Sound/Driving", "volume": 0.4},
  "TuneA": {"file": "Audio/Sound/StarGet", "volume": 0.6},
  "TuneB": {"file": "Audio/Sound/getRew"}
})";

class AudioMgrTest : public ContextFixture {
protected:
    AudioMgrTest() {
        WriteAsset("Json/Other/cfgAudio.json", kTable);
        DB::Init();
        DataManager::I().LoadData();
    }
    // The manager, made now (it reads the switches as it is made), on a recording device.
    AudioMgr& Audio() {
        AudioMgr& audio = AudioMgr::Instance();
        if (!device) {
            auto owned = std::make_unique<RecordingAudioDevice>();
            device = owned.get();
            audio.UseDevice(std::move(owned));
            audio.Initialize();
        }
        return audio;
    }
    int PlaysOn(platform::PlayerId player) const {
        int n = 0;
        for (const auto& p : device->plays)
            n += p.player == player;
        return n;
    }

    RecordingAudioDevice* device = nullptr;
};

TEST_F(AudioMgrTest, SoundPlayersTakeTurnsAndTheSixthCutsOffTheFirst) {
    AudioMgr& audio = Audio();
    std::vector<platform::PlayerId> used;
    for (int i = 0; i < 7; ++i) {
        audio.PlaySound("Click");
        used.push_back(device->plays.back().player);
        EXPECT_EQ(audio.CurPlayingIndex(), i % 5);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(used[i], audio.SoundPlayer(i % 5)) << "sound " << i;
    EXPECT_EQ(AudioMgr::SoundPlayerName(4), "sound_4");
    // sound_0 and sound_1 still played their first clips when their turn came again.
    EXPECT_EQ(device->stops[audio.SoundPlayer(0)], 1);
    EXPECT_EQ(device->stops[audio.SoundPlayer(1)], 1);
    EXPECT_EQ(device->stops[audio.SoundPlayer(2)], 0);
    // A player whose clip ended is not stopped again.
    device->Finish(audio.SoundPlayer(2));
    audio.PlaySound("Click");
    EXPECT_EQ(device->stops[audio.SoundPlayer(2)], 0);
    EXPECT_EQ(device->plays.back().volume, 0.7f);
    EXPECT_FALSE(device->plays.back().loop);
}

TEST_F(AudioMgrTest, IntervalLetsAKeySoundOncePerSpan) {
    struct Case {
        const char* name;
        std::vector<double> at;  // seconds after the first play
        int heard;
    };
    const Case cases[] = {
        {"three plays within 0.2 s", {0.0, 0.1, 0.2}, 1},
        {"the span ends, the key plays again", {0.0, 0.3, 0.55}, 2},
        {"spaced wider than the span", {0.0, 0.6, 1.2}, 3},
    };
    AudioMgr& audio = Audio();
    for (const Case& c : cases) {
        runtime().RunFor(1.0);  // the span of the case before is over
        const size_t before = device->plays.size();
        const int indexBefore = audio.CurPlayingIndex();
        double now = 0.0;
        for (double at : c.at) {
            runtime().RunFor(at - now);
            now = at;
            audio.PlaySound("Paved");
        }
        EXPECT_EQ(static_cast<int>(device->plays.size() - before), c.heard) << c.name;
        // A play that is held back still takes its turn of the rotation (and stops that player).
        EXPECT_EQ(audio.CurPlayingIndex(), (indexBefore + static_cast<int>(c.at.size())) % 5) << c.name;
    }
    // Another key is not held back by this one's span.
    audio.PlaySound("Paved");
    const size_t before = device->plays.size();
    audio.PlaySound("Click");
    EXPECT_EQ(device->plays.size(), before + 1);
}

TEST_F(AudioMgrTest, DelayedSoundStartsLaterOnItsPlayer) {
    AudioMgr& audio = Audio();
    audio.PlaySound("Click", 0.5);
    const platform::PlayerId player = audio.SoundPlayer(0);
    runtime().RunFor(0.4);
    EXPECT_EQ(PlaysOn(player), 0);
    runtime().RunFor(0.2);
    EXPECT_EQ(PlaysOn(player), 1);
    // A delayed start that the rotation reaches first is dropped with the player's old sound.
    audio.PlaySound("Click", 0.5);
    for (int i = 0; i < 5; ++i)
        audio.PlaySound("Click");
    runtime().RunFor(1.0);
    EXPECT_EQ(PlaysOn(audio.SoundPlayer(1)), 1);
}

TEST_F(AudioMgrTest, LoopsHaveAPlayerPerAlias) {
    AudioMgr& audio = Audio();
    audio.PlaySoundLoop("Driving", "Driving1");
    audio.PlaySoundLoop("Driving", "Driving2");
    const platform::PlayerId one = audio.LoopPlayer("Driving1");
    const platform::PlayerId two = audio.LoopPlayer("Driving2");
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    EXPECT_NE(one, two);
    EXPECT_TRUE(device->players[one].loop);
    EXPECT_EQ(device->players[one].volume, 0.4f);
    // Loops are not sounds of the rotation and know no interval.
    EXPECT_EQ(audio.CurPlayingIndex(), -1);

    audio.StopSoundAll();
    EXPECT_FALSE(device->IsPlaying(one));
    EXPECT_FALSE(device->IsPlaying(two));
    EXPECT_EQ(audio.LoopPlayer("Driving1"), one) << "StopSoundAll keeps the looping players";

    audio.PlaySoundLoop("Driving", "Driving1");
    EXPECT_TRUE(device->IsPlaying(one));
    audio.StopSoundLoop("Driving1");
    EXPECT_FALSE(device->IsPlaying(one));
    EXPECT_EQ(audio.LoopPlayer("Driving1"), -1);
    EXPECT_EQ(device->destroyed, std::vector<platform::PlayerId>{one});
    audio.StopSoundLoop("Driving1");  // an alias that is gone: nothing
    EXPECT_EQ(device->destroyed.size(), 1u);
}

TEST_F(AudioMgrTest, SoundSwitchAndMissingKeys) {
    AudioMgr& audio = Audio();
    audio.PlaySoundLoop("Driving", "Driving1");
    audio.PlaySound("Click");
    audio.SetSoundOn(false);
    // What plays goes on; nothing new starts.
    EXPECT_TRUE(device->IsPlaying(audio.LoopPlayer("Driving1")));
    EXPECT_TRUE(device->IsPlaying(audio.SoundPlayer(0)));
    const size_t plays = device->plays.size();
    audio.PlaySound("Click");
    audio.PlaySoundLoop("Driving", "Driving3");
    EXPECT_EQ(device->plays.size(), plays);
    EXPECT_EQ(audio.LoopPlayer("Driving3"), -1);

    audio.SetSoundOn(true);
    LogCapture log;
    audio.PlaySound("Nope");
    audio.PlaySoundLoop("Nope", "x");
    EXPECT_EQ(device->plays.size(), plays);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"AudioMgr play not key:Nope", "AudioMgr play not key:Nope"}));
}

// Music steps: "play KEY", "stop", "pause", "resume", "on", "off".
void RunMusic(AudioMgr& audio, const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        if (step == "play") {
            std::string key;
            in >> key;
            audio.PlayMusic(key);
        } else if (step == "stop") {
            audio.StopMusic();
        } else if (step == "pause") {
            audio.PauseMusic();
        } else if (step == "resume") {
            audio.ResumeMusic();
        } else if (step == "on") {
            audio.SetMusicOn(true);
        } else if (step == "off") {
            audio.SetMusicOn(false);
        } else {
            FAIL() << "unknown step " << step;
        }
    }
}

TEST_F(AudioMgrTest, MusicSwitchAndPause) {
    struct Case {
        const char* name;
        bool storedOn;  // the player's setting when the manager is made
        const char* steps;
        const char* heard;  // the key whose clip is heard, "" for silence
        int plays;          // times the music player was started
        float volume;       // of the music player; below 0: not looked at
    };
    const Case cases[] = {
        {"plays looping at its volume", true, "play TuneA", "TuneA", 1, 0.6f},
        {"the same key does not restart", true, "play TuneA play TuneA", "TuneA", 1, 0.6f},
        {"another key switches", true, "play TuneA play TuneB", "TuneB", 2, 1.0f},
        {"stop, then the same key plays again", true, "play TuneA stop play TuneA", "TuneA", 2, 0.6f},
        {"pause silences, resume restores the volume", true, "play TuneA pause", "", 1, 0.0f},
        {"resume after pause", true, "play TuneA pause resume", "TuneA", 1, 0.6f},
        {"switched off pauses, on resumes", true, "play TuneA off on", "TuneA", 1, 0.6f},
        // Kept as it always was: the key asked for while off is only remembered, so switching on
        // finds nothing to resume, and asking for the same key again is no change.
        {"off at start: remembered, silent after on", false, "play TuneA on", "", 0, -1.0f},
        {"off at start: same key after on stays silent", false, "play TuneA on play TuneA", "", 0, -1.0f},
        {"off at start: a different key after on plays", false, "play TuneA on play TuneB", "TuneB", 1, 1.0f},
        // An advert that ends while the music is off leaves it off.
        {"resume while off stays silent", true, "play TuneA off pause resume", "", 1, 0.0f},
        // The tune of an older key does not come back under a new one.
        {"old tune not resumed after a key change while off", true, "play TuneA off play TuneB on", "", 1,
         -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::User().SetBMusic(c.storedOn);
        context.Drop<AudioMgr>();
        device = nullptr;
        AudioMgr& audio = Audio();
        EXPECT_EQ(audio.IsMusicOn(), c.storedOn);
        RunMusic(audio, c.steps);
        const platform::PlayerId music = audio.MusicPlayer();
        EXPECT_EQ(PlaysOn(music), c.plays);
        const std::string heard(c.heard);
        if (heard.empty()) {
            EXPECT_FALSE(device->Audible(music));
        } else {
            EXPECT_TRUE(device->Audible(music));
            EXPECT_EQ(device->players[music].clip, audio.ClipOf(heard));
            EXPECT_TRUE(device->players[music].loop);
        }
        if (c.volume >= 0.0f) {
            EXPECT_EQ(device->players[music].volume, c.volume);
        }
    }
}

TEST_F(AudioMgrTest, MusicMadeAheadStartsWhenReady) {
    struct Case {
        const char* name;
        bool pauseWhileMaking;  // an advert pauses the music before the tune is made
    };
    for (const Case c : {Case{"starts once made", false}, Case{"a paused tune waits for the resume", true}}) {
        SCOPED_TRACE(c.name);
        context.Drop<AudioMgr>();
        AudioMgr& audio = AudioMgr::Instance();
        auto owned = std::make_unique<RecordingAudioDevice>();
        device = owned.get();
        audio.UseDevice(std::move(owned));
        audio.MakeMusicAhead(true);
        audio.Initialize();  // "Driving" is a looping recipe: made on a worker

        audio.PlayMusic("Driving");
        EXPECT_TRUE(audio.MusicWaiting());
        EXPECT_EQ(PlaysOn(audio.MusicPlayer()), 0);
        if (c.pauseWhileMaking) audio.PauseMusic();
        for (int frame = 0; frame < 600 && device->clips.empty(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runtime().Step();
        }
        ASSERT_EQ(device->clips.size(), 1u) << "the worker's clip was collected";
        if (c.pauseWhileMaking) {
            EXPECT_EQ(PlaysOn(audio.MusicPlayer()), 0);
            audio.ResumeMusic();
            runtime().Step();
        }
        EXPECT_FALSE(audio.MusicWaiting());
        ASSERT_EQ(PlaysOn(audio.MusicPlayer()), 1);
        EXPECT_EQ(device->players[audio.MusicPlayer()].clip, audio.ClipOf("Driving"));
        EXPECT_TRUE(device->Audible(audio.MusicPlayer()));
        EXPECT_EQ(device->clips.size(), 1u) << "made once";
    }
}

}  // namespace
}  // namespace quillo::test
