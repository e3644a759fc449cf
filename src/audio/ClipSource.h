#pragma once
// Where the samples of a clip's resource path come from: a shipped file (assets/<path>.wav, then .ogg)
// wins over the synthesiser's recipe at that path.

#include <string>
#include <string_view>

namespace quillo {

struct ClipRecipe;

struct ClipSource {
    std::string file;                    // the file to read, when one is shipped
    const ClipRecipe* recipe = nullptr;  // otherwise the recipe, if there is one

    bool found() const { return !file.empty() || recipe != nullptr; }
};

// path must be a safe relative resource path (the audio table checks that); a file that resolves
// outside assetsDir through a link is not taken.
ClipSource FindClipSource(const std::string& assetsDir, std::string_view path);

}  // namespace quillo
