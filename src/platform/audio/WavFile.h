#pragma once
// Clips as WAV files (PCM, 16-bit, little-endian), for the tools that let a person listen.

#include <optional>
#include <string>

#include "platform/audio/PcmClip.h"

namespace quillo::platform {

// The bytes of a WAV file holding clip.
std::string EncodeWav(const PcmClip& clip);
// Writes clip to path; false with the reason in error.
bool WriteWav(const std::string& path, const PcmClip& clip, std::string& error);
// Reads a WAV or Ogg Vorbis file and converts it to the clip format; nothing with the reason in error.
std::optional<PcmClip> DecodeAudioFile(const std::string& path, std::string& error);

}  // namespace quillo::platform
