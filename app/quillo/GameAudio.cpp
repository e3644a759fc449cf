#include "GameAudio.h"

#include <memory>

#include "audio/AudioMgr.h"
#include "audio/VibrationController.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/motion/TrainMotion.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/haptics/SdlHaptics.h"
#include "util/GameContext.h"

namespace quillo {

void InstallAudio(GameContext& context) {
    AudioMgr& audio = context.Get<AudioMgr>();
    audio.UseDevice(std::make_unique<platform::SdlAudioDevice>());
    audio.MakeMusicAhead(true);
    audio.Initialize();

    // The seams outlive the manager when the context goes: each call looks it up, and finds none then.
    const auto with = [&context](auto&& use) {
        if (AudioMgr* found = context.Find<AudioMgr>()) use(*found);
    };
    GameServices& services = GameScope::Of(context).Services();
    services.playMusic = [with](std::string_view key) { with([&](AudioMgr& a) { a.PlayMusic(key); }); };
    services.playSound = [with](std::string_view key) { with([&](AudioMgr& a) { a.PlaySound(key); }); };
    // Adverts hold the music while they stand over the game.
    services.pauseMusic = [with] { with([](AudioMgr& a) { a.PauseMusic(); }); };
    services.resumeMusic = [with] { with([](AudioMgr& a) { a.ResumeMusic(); }); };
    services.stopAllSounds = [with] { with([](AudioMgr& a) { a.StopSoundAll(); }); };
    // The settings' switches (each stores its own record).
    services.setMusicOn = [with](bool on) { with([on](AudioMgr& a) { a.SetMusicOn(on); }); };
    services.setSoundOn = [with](bool on) { with([on](AudioMgr& a) { a.SetSoundOn(on); }); };
    services.setShockOn = [](bool on) {
        VibrationController::Instance().SetShockOn(on);
        // Switching vibration on lets the player feel that it is on.
        if (on) VibrationController::Instance().ImpactL();
    };

    TrainSounds& cars = context.Get<TrainMotion>().Sounds();
    cars.playLoop = [with](std::string_view clip, std::string_view alias) {
        with([&](AudioMgr& a) { a.PlaySoundLoop(clip, alias); });
    };
    cars.stop = [with](std::string_view alias) { with([&](AudioMgr& a) { a.StopSoundLoop(alias); }); };
    cars.stopAll = [with] { with([](AudioMgr& a) { a.StopSoundAll(); }); };

    VibrationController::Instance().UseHaptics(std::make_unique<platform::SdlHaptics>());
}

}  // namespace quillo
