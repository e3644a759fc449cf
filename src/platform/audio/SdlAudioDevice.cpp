/*
 * Turns calls on player and clip numbers into SDL_mixer calls. A player number is a mixer channel
 * index, and a clip number is its place in the clip table plus one, which leaves 0 for no clip.
 * The constructor settles whether a device is open, and playback calls check that through Valid,
 * while clip and player numbers are handed out either way. Clips are only ever added, so their
 * numbers hold until destruction.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace quillo::platform {

struct SdlAudioDevice::Clip {
    PcmClip pcm;  // the samples a quick-loaded chunk points into
    Mix_Chunk* chunk = nullptr;
    // Runs before pcm is destroyed, so the mixer lets go of the chunk while the samples it points
    // into still exist.
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {

constexpr int kChunkFrames = 1024;

// NaN and infinities become 0, since clamp would pass NaN on to lround. The clamp also keeps
// negatives away from Mix_Volume, which reads them as a query. With the mixer's maximum of 128,
// 0.5 gives 64.
int MixerVolume(float volume) {
    const float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            _openError = SDL_GetError();
        } else {
            _ownsAudioSubsystem = true;
        }
    }
    // The format is fixed (no changes allowed): SDL converts for the device, so the clips' samples can
    // be handed to the mixer as they are.
    if (_openError.empty() &&
        Mix_OpenAudioDevice(PcmClip::kRate, AUDIO_S16SYS, PcmClip::kChannels, kChunkFrames, nullptr, 0) != 0)
        _openError = Mix_GetError();
    // The flag is cleared after quitting the subsystem so that the destructor does not quit it a
    // second time.
    if (!_openError.empty()) {
        Log::Warning("audio: no sound device (" + _openError + "); the game runs silent");
        if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
        return;
    }
    _open = true;
    Mix_Init(MIX_INIT_OGG);
    // The mixer opens with channels of its own; dropping them keeps the channel count equal to the
    // size of _playerUsed, which CreatePlayer grows.
    Mix_AllocateChannels(0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: ") + (driver ? driver : "?") + " output, 44100 Hz, 16-bit stereo");
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_open) {
        Mix_HaltChannel(-1);
        _clips.clear();  // chunks go before the mixer closes
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudioDevice::AddClip(PcmClip pcm) {
    auto clip = std::make_unique<Clip>();
    // The samples are moved to their final place before their address is taken, because the
    // quick-loaded chunk refers to them without copying. Each Clip is on the heap, so growth of
    // _clips does not move it. An empty clip gets a number but no chunk, and Play ignores it.
    clip->pcm = std::move(pcm);
    if (_open && !clip->pcm.samples.empty()) {
        auto* bytes = reinterpret_cast<Uint8*>(clip->pcm.samples.data());
        clip->chunk =
            Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->pcm.samples.size() * sizeof(int16_t)));
    }
    _clips.push_back(std::move(clip));
    return static_cast<ClipId>(_clips.size());
}

ClipId SdlAudioDevice::LoadClipFile(const std::string& path, std::string& error) {
    auto clip = std::make_unique<Clip>();
    if (_open) {
        clip->chunk = Mix_LoadWAV(path.c_str());
        if (!clip->chunk) {
            error = Mix_GetError();
            return 0;
        }
    } else {
        // Silent: the file is still checked, so a bad clip shows without a device too.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) {
            error = SDL_GetError();
            return 0;
        }
        SDL_RWclose(file);
    }
    _clips.push_back(std::move(clip));
    return static_cast<ClipId>(_clips.size());
}

bool SdlAudioDevice::Valid(PlayerId player) const {
    return _open && player >= 0 && static_cast<size_t>(player) < _playerUsed.size() && _playerUsed[player];
}

PlayerId SdlAudioDevice::CreatePlayer() {
    const auto free = std::find(_playerUsed.begin(), _playerUsed.end(), false);
    // Taken before push_back can invalidate the iterator. With no free slot the distance equals
    // the size, which is the index of the slot about to be added; with 0 and 2 in use, the result
    // is 1.
    const auto player = static_cast<PlayerId>(free - _playerUsed.begin());
    if (free == _playerUsed.end()) {
        _playerUsed.push_back(true);
        if (_open) Mix_AllocateChannels(static_cast<int>(_playerUsed.size()));
    } else {
        *free = true;
    }
    // A reused channel would otherwise keep the volume of its previous player.
    if (_open) Mix_Volume(player, MIX_MAX_VOLUME);
    return player;
}

void SdlAudioDevice::DestroyPlayer(PlayerId player) {
    // Checks the range itself instead of calling Valid, so slots are given back without a device
    // too.
    if (player < 0 || static_cast<size_t>(player) >= _playerUsed.size()) return;
    if (_open) Mix_HaltChannel(player);
    _playerUsed[player] = false;
}

void SdlAudioDevice::Play(PlayerId player, ClipId clip, float volume, bool loop) {
    if (!Valid(player) || clip <= 0 || static_cast<size_t>(clip) > _clips.size()) return;
    Mix_Chunk* chunk = _clips[clip - 1]->chunk;
    if (!chunk) return;
    Mix_HaltChannel(player);
    Mix_Volume(player, MixerVolume(volume));
    if (Mix_PlayChannel(player, chunk, loop ? -1 : 0) < 0)
        Log::Warning(std::string("audio: a clip does not play: ") + Mix_GetError());
}

void SdlAudioDevice::Stop(PlayerId player) {
    if (Valid(player)) Mix_HaltChannel(player);
}

void SdlAudioDevice::Pause(PlayerId player) {
    if (Valid(player)) Mix_Pause(player);
}

void SdlAudioDevice::Resume(PlayerId player) {
    if (Valid(player)) Mix_Resume(player);
}

void SdlAudioDevice::SetVolume(PlayerId player, float volume) {
    if (Valid(player)) Mix_Volume(player, MixerVolume(volume));
}

bool SdlAudioDevice::IsPlaying(PlayerId player) const {
    return Valid(player) && Mix_Playing(player) != 0;
}

}  // namespace quillo::platform
