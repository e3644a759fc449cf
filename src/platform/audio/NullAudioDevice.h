#pragma once
// A device that plays nothing and reports nothing playing: what the audio logic runs on before (or
// without) a real device.

#include "platform/audio/AudioDevice.h"

namespace quillo::platform {

class NullAudioDevice final : public AudioDevice {
public:
    bool active() const override { return false; }
    ClipId AddClip(PcmClip) override { return ++_clips; }
    ClipId LoadClipFile(const std::string&, std::string&) override { return ++_clips; }
    PlayerId CreatePlayer() override { return _players++; }
    void DestroyPlayer(PlayerId) override {}
    void Play(PlayerId, ClipId, float, bool) override {}
    void Stop(PlayerId) override {}
    void Pause(PlayerId) override {}
    void Resume(PlayerId) override {}
    void SetVolume(PlayerId, float) override {}
    bool IsPlaying(PlayerId) const override { return false; }

private:
    ClipId _clips = 0;
    PlayerId _players = 0;
};

}  // namespace quillo::platform
