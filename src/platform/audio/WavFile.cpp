/*
 * Converts between clips and audio files. Encoding builds the whole WAV in memory byte by byte,
 * and writing puts those bytes out in one go. Decoding leaves the work to SDL_mixer, borrowing an
 * open device or opening one for the duration of the call.
 */
#include "platform/audio/WavFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace quillo::platform {
namespace {

// Low byte first whatever the machine's byte order: 0x1234 goes out as 34 12.
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string EncodeWav(const PcmClip& clip) {
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 8 + 16 for the format chunk, 8 for the
    // data chunk's header, then the samples. One second of sound has 176400 data bytes, so 176436
    // is written here.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, PcmClip::kChannels);
    Put32(out, PcmClip::kRate);
    Put32(out, PcmClip::kRate * PcmClip::kChannels * 2);
    Put16(out, PcmClip::kChannels * 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (const int16_t s : clip.samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool WriteWav(const std::string& path, const PcmClip& clip, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = EncodeWav(clip);
    if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the check
    // below.
    if (file) file.close();
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<PcmClip> DecodeAudioFile(const std::string& path, std::string& error) {
    // The mixer decodes every format it knows into the format of the open device, so a device (the
    // dummy driver will do) is opened in our clip format just for the conversion when none is open.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    const bool wasOpen = Mix_QuerySpec(&frequency, &format, &channels) != 0;
    bool ownsSubsystem = false;
    if (!wasOpen) {
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            // The hint counts only when the subsystem starts, so it is set first, and only where
            // audio is not already running.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = SDL_GetError();
                return std::nullopt;
            }
            ownsSubsystem = true;
        }
        if (Mix_OpenAudioDevice(PcmClip::kRate, AUDIO_S16SYS, PcmClip::kChannels, 1024, nullptr, 0) != 0) {
            error = Mix_GetError();
            if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return std::nullopt;
        }
        Mix_Init(MIX_INIT_OGG);
    }
    std::optional<PcmClip> clip;
    if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
        clip.emplace();
        // alen counts bytes and a sample takes two, so 176400 bytes become 88200 samples. The copy
        // is sized by the vector, so an odd last byte is left out. It must come before the chunk
        // is freed, as abuf belongs to the chunk.
        clip->samples.resize(chunk->alen / 2);
        std::memcpy(clip->samples.data(), chunk->abuf, clip->samples.size() * 2);
        Mix_FreeChunk(chunk);
    } else {
        error = Mix_GetError();
    }
    // Undoes only what this call opened; a device that was already open stays open for its user.
    if (!wasOpen) {
        Mix_CloseAudio();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return clip;
}

}  // namespace quillo::platform
