#pragma once
// The game's own sounds and music, made by the synthesiser. Each recipe stands at a clip's resource
// path (what the audio table's `file` names); a WAV or Ogg file at assets/<path>.wav or .ogg takes its
// place when one is shipped.

#include <string_view>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace quillo {

struct ClipRecipe {
    std::string_view path;  // "Audio/Sound/Victory"
    bool loop;              // made to join end to start
    platform::PcmClip (*render)();
};

const std::vector<ClipRecipe>& ClipRecipes();
// The recipe at a resource path, or null.
const ClipRecipe* FindClipRecipe(std::string_view path);

}  // namespace quillo
