#pragma once
// Background music and short sounds by key, from the audio table. Five sound players are used in
// strict rotation ("sound_0" … "sound_4"), so a sixth sound in a row cuts off the first if it still
// plays; each looping sound has a player of its own under an alias; the music player loops.
//
// The music and sound switches are read from the player's settings when the manager is made and
// changed through SetMusicOn / SetSoundOn. Clips are made on first use (or by Initialize for entries
// marked `load`): a shipped file where there is one, else the synthesiser's recipe.
//
// The manager is a single instance of the game context. It plays on a device handed to it by the app
// (UseDevice); until then, and in tools, it runs on a silent one.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioTable.h"
#include "platform/BackgroundResult.h"
#include "platform/FrameLoop.h"
#include "platform/audio/AudioDevice.h"

namespace quillo {

class GameContext;

class AudioMgr {
public:
    static constexpr int kAudioPoolCount = 5;

    explicit AudioMgr(GameContext& context);
    ~AudioMgr();
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    static AudioMgr& Instance();

    // Plays on device from now on; the players are made again on it (nothing that played goes on).
    void UseDevice(std::unique_ptr<platform::AudioDevice> device);
    platform::AudioDevice& Device() { return *_device; }

    // Reads the audio table and makes the clip of every entry marked `load`. With MakeMusicAhead, the
    // synthesised music loops are also started on worker threads, so no screen waits for them.
    void Initialize();
    // Music is made ahead on workers (the game); without it every clip is made when first needed, on
    // the spot, which keeps tests and tools deterministic. Set before Initialize.
    void MakeMusicAhead(bool on) { _makeAhead = on; }

    void PlayMusic(std::string_view key);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();

    // A one-shot sound on the next player of the rotation, delay seconds from now when delay > 0.
    void PlaySound(std::string_view key, double delay = 0.0);
    void PlaySoundLoop(std::string_view key, std::string_view alias);
    void StopSoundLoop(std::string_view alias);
    void StopSoundAll();

    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    bool IsMusicOn() const { return _musicOn; }
    bool IsSoundOn() const { return _soundOn; }

    // --- for tools, tests and the GM panel ---
    const AudioTable& Table();
    const std::string& MusicKey() const { return _sKeyMusic; }
    int CurPlayingIndex() const { return _nCurPlayingIndex; }
    // "sound_0" … "sound_4".
    static std::string SoundPlayerName(int index);
    platform::PlayerId SoundPlayer(int index) const;
    platform::PlayerId MusicPlayer() const { return _music.player; }
    // The player of a loop alias, or -1.
    platform::PlayerId LoopPlayer(std::string_view alias) const;
    // The device clip of a key's entry, made now if it was not yet; 0 when the key or its clip is missing.
    platform::ClipId ClipOf(std::string_view key);
    // Whether the music asked for waits for its clip, which a worker is still making.
    bool MusicWaiting() const { return _musicWaiting; }

private:
    struct Player {
        std::string name;
        platform::PlayerId player = -1;
        int pendingStart = 0;  // delayed-call id of a delayed play, 0 when none
    };
    struct Entry {
        AudioInfo info;
        double readyAt = 0.0;  // the entry plays again as a sound from this real time on
    };

    void EnsureTable();
    void StartMusicAhead();
    void CollectMadeClips();
    void StartMusicClip(platform::ClipId clip);
    void MakePlayers();
    Entry* Find(std::string_view key);
    platform::ClipId ClipOfFile(const std::string& file);
    void CancelPending(Player& player);
    double Now() const;

    GameContext* _context;
    std::unique_ptr<platform::AudioDevice> _device;
    std::shared_ptr<AudioMgr*> _alive;  // delayed plays check it, as the manager may go first
    bool _tableLoaded = false;
    AudioTable _table;
    std::map<std::string, Entry, std::less<>> _audioInfos;
    std::map<std::string, platform::ClipId, std::less<>> _clips;  // by clip path; 0: cannot be made
    bool _makeAhead = false;
    // Clips being made on workers, by clip path; collected in a Late step of the frame.
    std::map<std::string, std::unique_ptr<platform::BackgroundResult<platform::PcmClip>>, std::less<>>
        _making;
    platform::FrameLoop::StepId _collectStep = 0;
    bool _musicWaiting = false;
    bool _musicPaused = false;  // by PauseMusic, until ResumeMusic
    bool _musicOn = true;
    bool _soundOn = true;
    std::string _sKeyMusic;
    int _nCurPlayingIndex = -1;
    std::vector<Player> _asSounds;
    std::map<std::string, Player, std::less<>> _asLoops;
    Player _music;
};

}  // namespace quillo
