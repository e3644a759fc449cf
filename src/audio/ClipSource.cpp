/*
 * Resolves a clip path in a fixed order and returns at the first match, so at most one of file and
 * recipe is set; an unsafe path ends the search at once with neither.
 */
#include "audio/ClipSource.h"

#include <filesystem>

#include "audio/ClipRecipes.h"
#include "platform/SafePath.h"

namespace quillo {

ClipSource FindClipSource(const std::string& assetsDir, std::string_view path) {
    ClipSource source;
    if (!platform::IsSafeRelativePath(path)) return source;
    for (const char* extension : {".wav", ".ogg"}) {
        const std::string file = assetsDir + "/" + std::string(path) + extension;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && platform::ResolvesInside(assetsDir, file)) {
            source.file = file;
            return source;
        }
    }
    source.recipe = FindClipRecipe(path);
    return source;
}

}  // namespace quillo
