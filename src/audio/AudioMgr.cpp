/*
 * Turns sound keys into clips playing on a device that can be swapped. A key leads to its table
 * entry, the entry's path to a clip id kept in _clips, and that id to the music player, a rotating
 * sound player or a loop's own player. Loops being synthesised on workers sit in _making until the
 * frame step or ClipOfFile hands their samples to the device. The table is read on the first
 * lookup, so keys work without Initialize.
 */
#include "audio/AudioMgr.h"

#include <utility>

#include "audio/ClipRecipes.h"
#include "audio/ClipSource.h"
#include "economy/DB.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/audio/NullAudioDevice.h"
#include "timing/TimeManager.h"
#include "util/GameContext.h"

namespace quillo {

using platform::Log;

AudioMgr::AudioMgr(GameContext& context)
    : _context(&context),
      _device(std::make_unique<platform::NullAudioDevice>()),
      _alive(std::make_shared<AudioMgr*>(this)) {
    if (DB::IsInitialized()) {
        _musicOn = DB::User().BMusic();
        _soundOn = DB::User().BSound();
    }
    MakePlayers();
}

// _alive is emptied first, so a delayed play that fires later finds no manager. The frame step
// captures this and has to be removed before the object goes.
AudioMgr::~AudioMgr() {
    *_alive = nullptr;
    if (_collectStep) _context->Runtime().frameLoop().RemoveStep(_collectStep);
    _making.clear();  // waits for any worker still making a clip
}

AudioMgr& AudioMgr::Instance() {
    return GameContext::Current().Get<AudioMgr>();
}

// Pending plays are cancelled while the player list still holds their call ids. _clips is emptied
// because its ids came from the old device, so preloaded clips are made again on first use.
// _making is kept: workers produce plain samples that suit the new device too.
void AudioMgr::UseDevice(std::unique_ptr<platform::AudioDevice> device) {
    if (!device) device = std::make_unique<platform::NullAudioDevice>();
    for (Player& p : _asSounds)
        CancelPending(p);
    _asSounds.clear();
    _asLoops.clear();
    _clips.clear();
    _device = std::move(device);
    MakePlayers();
    // What played before is not carried over: the music starts again when it is next asked for.
    _sKeyMusic.clear();
    _musicWaiting = false;
    _musicPaused = false;
}

void AudioMgr::MakePlayers() {
    _asSounds.clear();
    for (int i = 0; i < kAudioPoolCount; ++i)
        _asSounds.push_back({SoundPlayerName(i), _device->CreatePlayer(), 0});
    _music = {"music", _device->CreatePlayer(), 0};
    // Starts at -1 so that the first PlaySound moves on to player 0.
    _nCurPlayingIndex = -1;
}

std::string AudioMgr::SoundPlayerName(int index) {
    return "sound_" + std::to_string(index);
}

platform::PlayerId AudioMgr::SoundPlayer(int index) const {
    return index >= 0 && index < static_cast<int>(_asSounds.size()) ? _asSounds[index].player : -1;
}

platform::PlayerId AudioMgr::LoopPlayer(std::string_view alias) const {
    const auto it = _asLoops.find(alias);
    return it == _asLoops.end() ? -1 : it->second.player;
}

double AudioMgr::Now() const {
    return _context->Runtime().clock().RealtimeSinceStartup();
}

// The flag is set before loading, so a table that comes out empty is not read again. Entries live
// in a std::map filled once, which keeps the pointers given out by Find valid.
void AudioMgr::EnsureTable() {
    if (_tableLoaded) return;
    _tableLoaded = true;
    _table = LoadAudioTable();
    for (const auto& [key, info] : _table.entries)
        _audioInfos[key] = Entry{info, 0.0};
}

const AudioTable& AudioMgr::Table() {
    EnsureTable();
    return _table;
}

// The marked clips are made first, on this thread, so StartMusicAhead finds them in _clips and
// starts no worker for them.
void AudioMgr::Initialize() {
    EnsureTable();
    for (const auto& [key, entry] : _audioInfos)
        if (entry.info.load) ClipOfFile(entry.info.file);
    if (_makeAhead) StartMusicAhead();
}

// The recipe's loop flag decides, not the way a key is played, so a looping sound may be made
// ahead like a tune. Keys that share a clip path share one worker.
void AudioMgr::StartMusicAhead() {
    const std::string& assets = _context->Runtime().resources().assetsDir();
    for (const auto& [key, entry] : _audioInfos) {
        const std::string& file = entry.info.file;
        if (_clips.count(file) || _making.count(file)) continue;
        const ClipSource source = FindClipSource(assets, file);
        // Only the long loops are worth a worker; a recipe is a pure function of nothing.
        if (!source.file.empty() || !source.recipe || !source.recipe->loop) continue;
        auto work = platform::BackgroundResult<platform::PcmClip>::Start(source.recipe->render);
        if (!work) break;  // no workers here: the tunes are made when first asked for
        _making.emplace(file, std::move(work));
    }
    if (!_making.empty() && !_collectStep)
        _collectStep = _context->Runtime().frameLoop().AddStep(
            platform::FramePhase::Late, "audio clips",
            [this](const platform::FrameTime&) { CollectMadeClips(); });
}

// The waiting tune is looked up in _clips rather than among the clips just collected: ClipOfFile
// may have taken it from the worker already, or it may have been finished while the music was
// paused.
void AudioMgr::CollectMadeClips() {
    for (auto it = _making.begin(); it != _making.end();) {
        if (!it->second->ready()) {
            ++it;
            continue;
        }
        _clips[it->first] = _device->AddClip(it->second->Take());
        it = _making.erase(it);
    }
    // The tune starts once made, unless the music is off or paused meanwhile (then it waits on).
    if (_musicWaiting && _musicOn && !_musicPaused) {
        const Entry* entry = Find(_sKeyMusic);
        if (!entry) {
            _musicWaiting = false;
        } else if (const auto made = _clips.find(entry->info.file); made != _clips.end()) {
            _musicWaiting = false;
            StartMusicClip(made->second);
        }
    }
}

AudioMgr::Entry* AudioMgr::Find(std::string_view key) {
    EnsureTable();
    const auto it = _audioInfos.find(key);
    return it == _audioInfos.end() ? nullptr : &it->second;
}

platform::ClipId AudioMgr::ClipOf(std::string_view key) {
    Entry* entry = Find(key);
    return entry ? ClipOfFile(entry->info.file) : 0;
}

// Tries the cache, then a worker's result, then a shipped file, then a recipe. A clip that cannot
// be made is cached as 0, so the search and its warning are not repeated until UseDevice empties
// the cache.
platform::ClipId AudioMgr::ClipOfFile(const std::string& file) {
    if (const auto it = _clips.find(file); it != _clips.end()) return it->second;
    if (const auto it = _making.find(file); it != _making.end()) {
        // Needed now: wait for the worker rather than make it twice.
        const platform::ClipId made = _device->AddClip(it->second->Take());
        _making.erase(it);
        _clips.emplace(file, made);
        return made;
    }
    const ClipSource source = FindClipSource(_context->Runtime().resources().assetsDir(), file);
    platform::ClipId clip = 0;
    if (!source.file.empty()) {
        std::string error;
        clip = _device->LoadClipFile(source.file, error);
        if (!clip) Log::Warning("audio: cannot read " + source.file + ": " + error);
    }
    // A shipped file that cannot be read falls back to the recipe at its path.
    if (!clip) {
        if (const ClipRecipe* recipe = source.recipe ? source.recipe : FindClipRecipe(file)) {
            clip = _device->AddClip(recipe->render());
        } else {
            Log::Warning("audio: no clip at " + file);
        }
    }
    _clips.emplace(file, clip);
    return clip;
}

void AudioMgr::CancelPending(Player& player) {
    if (player.pendingStart == 0) return;
    TimeManager::CancelInvoke(player.pendingStart);
    player.pendingStart = 0;
}

// --- music ---

void AudioMgr::PlayMusic(std::string_view key) {
    // Asking again for the current key returns at once, so callers may repeat the request without
    // restarting the tune.
    if (key == _sKeyMusic) return;
    _sKeyMusic = std::string(key);
    _musicWaiting = false;
    if (!_musicOn) {
        // The tune of the key before must not come back when the music is switched on again.
        _device->Stop(_music.player);
        return;
    }
    Entry* entry = Find(key);
    if (!entry) return;
    if (_making.count(entry->info.file)) {
        // A worker is still making this tune: it starts when it is ready. The tune before stops now.
        _device->Stop(_music.player);
        _musicWaiting = true;
        return;
    }
    StartMusicClip(ClipOfFile(entry->info.file));
}

void AudioMgr::StartMusicClip(platform::ClipId clip) {
    const Entry* entry = Find(_sKeyMusic);
    if (clip && entry) _device->Play(_music.player, clip, entry->info.volume, true);
}

// Forgetting the key lets a later PlayMusic of the same key start the tune again.
void AudioMgr::StopMusic() {
    _sKeyMusic.clear();
    _musicWaiting = false;
    if (_device->IsPlaying(_music.player)) _device->Stop(_music.player);
}

// The flag also holds back a tune still being made: CollectMadeClips leaves it waiting until
// ResumeMusic.
void AudioMgr::PauseMusic() {
    _musicPaused = true;
    _device->Pause(_music.player);
    _device->SetVolume(_music.player, 0.0f);
}

void AudioMgr::ResumeMusic() {
    // With the music switched off it stays paused, whoever asks (an advert that ends, say).
    if (!_musicOn) return;
    _musicPaused = false;
    _device->Resume(_music.player);
    const Entry* entry = Find(_sKeyMusic);
    _device->SetVolume(_music.player, entry ? entry->info.volume : 1.0f);
}

void AudioMgr::SetMusicOn(bool on) {
    if (on == _musicOn) return;
    // Set before the call below, because ResumeMusic returns early while the switch is off.
    _musicOn = on;
    if (on)
        ResumeMusic();
    else
        PauseMusic();
}

void AudioMgr::SetSoundOn(bool on) {
    _soundOn = on;
}

// --- sounds ---

void AudioMgr::PlaySound(std::string_view key, double delay) {
    if (!_soundOn) return;
    Entry* entry = Find(key);
    if (!entry) {
        Log::Error("AudioMgr play not key:" + std::string(key));
        return;
    }
    // With five players the index runs 0, 1, 2, 3, 4, 0. The turn is taken and the player silenced
    // before the interval check, so a repeat dropped there still uses up a turn.
    _nCurPlayingIndex = (_nCurPlayingIndex + 1) % static_cast<int>(_asSounds.size());
    Player& player = _asSounds[_nCurPlayingIndex];
    CancelPending(player);
    if (_device->IsPlaying(player.player)) _device->Stop(player.player);
    const double now = Now();
    if (now < entry->readyAt) return;
    const platform::ClipId clip = ClipOfFile(entry->info.file);
    if (!clip) return;
    const float volume = entry->info.volume;
    if (delay > 0.0) {
        const platform::PlayerId id = player.player;
        const int index = _nCurPlayingIndex;
        // Captures the shared _alive, not this, as the call may run after the manager is gone.
        // Index and id are both checked in case the players were rebuilt meanwhile.
        player.pendingStart = TimeManager::SetupInvoke(delay, [alive = _alive, index, id, clip, volume] {
            AudioMgr* self = *alive;
            if (!self || index >= static_cast<int>(self->_asSounds.size())) return;
            Player& p = self->_asSounds[index];
            if (p.player != id) return;
            p.pendingStart = 0;
            self->_device->Play(id, clip, volume, false);
        });
    } else {
        _device->Play(player.player, clip, volume, false);
    }
    // Counted from the request, not from a delayed start: with an interval of 0.5, a sound played
    // at 10.0 is refused until 10.5. A missing clip returns earlier and sets no wait.
    if (entry->info.interval != 0.0f) entry->readyAt = now + entry->info.interval;
}

// An alias already in use keeps its player and is given the new clip. The key's interval is
// neither checked nor set here.
void AudioMgr::PlaySoundLoop(std::string_view key, std::string_view alias) {
    if (!_soundOn) return;
    Entry* entry = Find(key);
    if (!entry) {
        Log::Error("AudioMgr play not key:" + std::string(key));
        return;
    }
    auto it = _asLoops.find(alias);
    if (it == _asLoops.end())
        it = _asLoops.emplace(std::string(alias), Player{std::string(alias), _device->CreatePlayer(), 0})
                 .first;
    const platform::ClipId clip = ClipOfFile(entry->info.file);
    if (clip) _device->Play(it->second.player, clip, entry->info.volume, true);
}

void AudioMgr::StopSoundLoop(std::string_view alias) {
    const auto it = _asLoops.find(alias);
    if (it == _asLoops.end()) return;
    if (_device->IsPlaying(it->second.player)) _device->Stop(it->second.player);
    _device->DestroyPlayer(it->second.player);
    _asLoops.erase(it);
}

// Loop players stay registered under their aliases, whereas StopSoundLoop destroys its player. The
// music is not touched.
void AudioMgr::StopSoundAll() {
    for (Player& p : _asSounds) {
        CancelPending(p);
        if (_device->IsPlaying(p.player)) _device->Stop(p.player);
    }
    for (auto& [alias, p] : _asLoops)
        if (_device->IsPlaying(p.player)) _device->Stop(p.player);
}

}  // namespace quillo
