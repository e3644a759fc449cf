#pragma once
// The desktop's sound output through SDL2_mixer: 44.1 kHz, 16-bit stereo, one mixer channel per player.
// When no device opens (no sound server, no card) the device stays inactive: it says why in the log
// once and every call does nothing, so the game's logic runs the same without sound.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace quillo::platform {

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output device (SDL_AUDIODRIVER chooses the driver).
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool active() const override { return _open; }
    // Why the device did not open; empty when it did.
    const std::string& openError() const { return _openError; }

    ClipId AddClip(PcmClip clip) override;
    ClipId LoadClipFile(const std::string& path, std::string& error) override;
    PlayerId CreatePlayer() override;
    void DestroyPlayer(PlayerId player) override;
    void Play(PlayerId player, ClipId clip, float volume, bool loop) override;
    void Stop(PlayerId player) override;
    void Pause(PlayerId player) override;
    void Resume(PlayerId player) override;
    void SetVolume(PlayerId player, float volume) override;
    bool IsPlaying(PlayerId player) const override;

private:
    struct Clip;
    bool Valid(PlayerId player) const;

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    std::string _openError;
    std::vector<std::unique_ptr<Clip>> _clips;  // clip n at index n - 1
    std::vector<bool> _playerUsed;              // by channel
};

}  // namespace quillo::platform
