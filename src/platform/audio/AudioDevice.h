#pragma once
// What the game asks of sound output: clips handed over once, and players (the mixer's channels) that
// play one clip at a time, once or looping, at a volume, and can be paused. The desktop device is
// SdlAudioDevice; tests use a recording device. Player and clip numbers are the device's own.

#include <string>

#include "platform/audio/PcmClip.h"

namespace quillo::platform {

using ClipId = int;    // 0: no clip
using PlayerId = int;  // -1: no player

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Whether sound reaches a device. A device that could not open keeps every call working, silently.
    virtual bool active() const = 0;

    // Takes a clip for playing; its number stays valid while the device lives.
    virtual ClipId AddClip(PcmClip clip) = 0;
    // Reads a WAV or Ogg Vorbis file; 0, with the reason in error, when it cannot be read.
    virtual ClipId LoadClipFile(const std::string& path, std::string& error) = 0;

    virtual PlayerId CreatePlayer() = 0;
    // Stops the player and gives it back; its number may be handed out again.
    virtual void DestroyPlayer(PlayerId player) = 0;

    // Plays clip on player from the start (cutting off what it played), once or looping; volume 0…1.
    virtual void Play(PlayerId player, ClipId clip, float volume, bool loop) = 0;
    virtual void Stop(PlayerId player) = 0;
    virtual void Pause(PlayerId player) = 0;
    virtual void Resume(PlayerId player) = 0;
    virtual void SetVolume(PlayerId player, float volume) = 0;
    // True from Play until the clip ends or the player is stopped, paused time included.
    virtual bool IsPlaying(PlayerId player) const = 0;
};

}  // namespace quillo::platform
