// The desktop sound device on SDL's dummy driver: shipped WAV files read back sample for sample, a file
// that is not audio falls back to the recipe at its path, and with no device at all the game's audio
// runs silent after one line in the log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/AudioMgr.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

class SdlAudioDeviceTest : public ContextFixture {
protected:
    explicit SdlAudioDeviceTest(const char* driver = "dummy") { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~SdlAudioDeviceTest() override { unsetenv("SDL_AUDIODRIVER"); }

    static platform::PcmClip Ramp() {
        platform::PcmClip clip;
        for (int i = 0; i < 2000; ++i) {
            clip.samples.push_back(static_cast<int16_t>(i * 16 - 16000));
            clip.samples.push_back(static_cast<int16_t>(16000 - i * 16));
        }
        return clip;
    }
};

TEST_F(SdlAudioDeviceTest, WavFilesReadBackAsWritten) {
    const platform::PcmClip ramp = Ramp();
    std::string error;
    ASSERT_TRUE(platform::WriteWav(assets / "ramp.wav", ramp, error)) << error;
    const auto decoded = platform::DecodeAudioFile(assets / "ramp.wav", error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->samples, ramp.samples);

    platform::SdlAudioDevice device;
    ASSERT_TRUE(device.active()) << device.openError();
    EXPECT_NE(device.LoadClipFile(assets / "ramp.wav", error), 0);
    EXPECT_EQ(device.LoadClipFile(assets / "missing.wav", error), 0);
    EXPECT_FALSE(error.empty());
    // Players play, stop and are handed out again once given back.
    const platform::PlayerId player = device.CreatePlayer();
    device.Play(player, device.AddClip(ramp), 0.5f, true);
    EXPECT_TRUE(device.IsPlaying(player));
    device.Stop(player);
    EXPECT_FALSE(device.IsPlaying(player));
    device.DestroyPlayer(player);
    EXPECT_EQ(device.CreatePlayer(), player);
}

TEST_F(SdlAudioDeviceTest, AFileThatIsNotAudioGivesWayToTheRecipe) {
    WriteAsset("Json/Other/cfgAudio.json", R"({"Click": {"file": "Audio/Sound/button"}})");
    WriteAsset("Audio/Sound/button.wav", "not a wave file");
    AudioMgr& audio = AudioMgr::Instance();
    audio.UseDevice(std::make_unique<platform::SdlAudioDevice>());
    ASSERT_TRUE(audio.Device().active());
    LogCapture log;
    EXPECT_NE(audio.ClipOf("Click"), 0);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].text.find("audio: cannot read " + assets / "Audio/Sound/button.wav"),
              std::string::npos)
        << log.entries[0].text;
}

class NoSoundDeviceTest : public SdlAudioDeviceTest {
protected:
    NoSoundDeviceTest() : SdlAudioDeviceTest("no-such-driver") {}
};

TEST_F(NoSoundDeviceTest, TheGameRunsSilentAndSaysSoOnce) {
    WriteAsset("Json/Other/cfgAudio.json", R"({"Click": {"file": "Audio/Sound/button"},
                                               "Tune": {"file": "Audio/Sound/Driving"}})");
    LogCapture log;
    AudioMgr& audio = AudioMgr::Instance();
    audio.UseDevice(std::make_unique<platform::SdlAudioDevice>());
    EXPECT_FALSE(audio.Device().active());
    audio.Initialize();
    audio.PlayMusic("Tune");
    for (int i = 0; i < 7; ++i)
        audio.PlaySound("Click");
    audio.PlaySoundLoop("Tune", "Driving1");
    audio.StopSoundLoop("Driving1");
    audio.PauseMusic();
    audio.ResumeMusic();
    // The logic ran as ever: the rotation moved on, the key is remembered.
    EXPECT_EQ(audio.CurPlayingIndex(), 1);
    EXPECT_EQ(audio.MusicKey(), "Tune");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, platform::LogType::Warning);
    EXPECT_NE(log.entries[0].text.find("audio: no sound device ("), std::string::npos) << log.entries[0].text;
    EXPECT_NE(log.entries[0].text.find("the game runs silent"), std::string::npos);
}

}  // namespace
}  // namespace quillo::test
