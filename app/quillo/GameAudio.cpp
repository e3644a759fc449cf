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

    GameServices& services = GameScope::Of(context).Services();
    services.playMusic = [&audio](std::string_view key) { audio.PlayMusic(key); };
    services.playSound = [&audio](std::string_view key) { audio.PlaySound(key); };

    TrainSounds& cars = context.Get<TrainMotion>().Sounds();
    cars.playLoop = [&audio](std::string_view clip, std::string_view alias) {
        audio.PlaySoundLoop(clip, alias);
    };
    cars.stop = [&audio](std::string_view alias) { audio.StopSoundLoop(alias); };
    cars.stopAll = [&audio] { audio.StopSoundAll(); };

    VibrationController::Instance().UseHaptics(std::make_unique<platform::SdlHaptics>());
}

}  // namespace quillo
