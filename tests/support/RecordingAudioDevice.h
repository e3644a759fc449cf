#pragma once
// A sound device that keeps what it was told: each player's clip, loop flag, volume and state, and
// the list of plays. A clip never ends on its own; a test ends one with Finish.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace quillo::test {

class RecordingAudioDevice final : public platform::AudioDevice {
public:
    struct PlayerState {
        platform::ClipId clip = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
    };
    struct PlayCall {
        platform::PlayerId player;
        platform::ClipId clip;
        bool loop;
        float volume;
    };

    bool active() const override { return true; }
    platform::ClipId AddClip(platform::PcmClip clip) override {
        clips.push_back(std::move(clip));
        return static_cast<platform::ClipId>(clips.size());
    }
    platform::ClipId LoadClipFile(const std::string& path, std::string&) override {
        files.push_back(path);
        clips.emplace_back();
        return static_cast<platform::ClipId>(clips.size());
    }
    platform::PlayerId CreatePlayer() override {
        players[_next] = {};
        return _next++;
    }
    void DestroyPlayer(platform::PlayerId player) override {
        players.erase(player);
        destroyed.push_back(player);
    }
    void Play(platform::PlayerId player, platform::ClipId clip, float volume, bool loop) override {
        plays.push_back({player, clip, loop, volume});
        players[player] = {clip, true, false, loop, volume};
    }
    void Stop(platform::PlayerId player) override {
        players[player].playing = false;
        players[player].paused = false;
        ++stops[player];
    }
    void Pause(platform::PlayerId player) override { players[player].paused = true; }
    void Resume(platform::PlayerId player) override { players[player].paused = false; }
    void SetVolume(platform::PlayerId player, float volume) override { players[player].volume = volume; }
    bool IsPlaying(platform::PlayerId player) const override {
        const auto it = players.find(player);
        return it != players.end() && it->second.playing;
    }

    // The clip on player came to its end.
    void Finish(platform::PlayerId player) { players[player].playing = false; }
    // Heard: playing and not paused, at a volume above 0.
    bool Audible(platform::PlayerId player) const {
        const auto it = players.find(player);
        return it != players.end() && it->second.playing && !it->second.paused && it->second.volume > 0.0f;
    }

    std::vector<platform::PcmClip> clips;
    std::vector<std::string> files;
    std::map<platform::PlayerId, PlayerState> players;
    std::vector<PlayCall> plays;
    std::map<platform::PlayerId, int> stops;
    std::vector<platform::PlayerId> destroyed;

private:
    platform::PlayerId _next = 0;
};

}  // namespace quillo::test
