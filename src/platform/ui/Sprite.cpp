/*
 * Serves sprites from a map that fills itself on demand. A name not yet in it goes to the loader,
 * and the answer is kept even when nothing was found, so a missing picture costs one search. The
 * loader built here finds the picture file, reads it and takes the size from its bytes; when one
 * of these steps fails it returns nothing, which Get turns into a sprite of size zero.
 */
#include "platform/ui/Sprite.h"

#include <cstdint>

#include "platform/FileSystem.h"
#include "platform/SafePath.h"
#include "platform/ui/SvgSize.h"

namespace quillo::platform::ui {

void SpriteLibrary::Register(Sprite sprite) {
    if (sprite.name.empty()) return;
    std::string name = sprite.name;
    // Replaces an entry of the same name, including the size-zero one Get keeps after a miss.
    _sprites[std::move(name)] = std::move(sprite);
}

bool SpriteLibrary::Has(std::string_view name) const {
    return _sprites.find(name) != _sprites.end();
}

Sprite SpriteLibrary::Get(std::string_view name) {
    if (name.empty()) return {};
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    Sprite sprite{std::string(name)};
    if (_loader) {
        if (auto found = _loader(name)) {
            sprite = std::move(*found);
            // The entry must be stored under the name asked for, or the next Get would miss and
            // load again.
            sprite.name = std::string(name);
        }
    }
    _sprites.emplace(sprite.name, sprite);
    return sprite;
}

std::optional<glm::vec2> PngSize(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: signature 8, chunk length 4, chunk type 4, then width
    // at 16 and height at 20.
    if (bytes.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    // Up to 2^24 a float holds each whole number exactly.
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return std::nullopt;
    return glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

std::optional<PictureFile> FindPicture(const std::string& assetsDir, std::string_view name) {
    if (!IsSafeRelativePath(name)) return std::nullopt;
    for (const auto& [extension, format] :
         {std::pair{".svg", PictureFormat::Svg}, std::pair{".png", PictureFormat::Png}}) {
        std::string path = fs::Join(assetsDir, std::string(name) + extension);
        if (!fs::Exists(path) || fs::IsDirectory(path)) continue;
        // An .svg that resolves outside ends the search, without trying the .png.
        if (!ResolvesInside(assetsDir, path)) return std::nullopt;
        return PictureFile{std::move(path), format};
    }
    return std::nullopt;
}

std::optional<glm::vec2> PictureSize(PictureFormat format, std::string_view bytes) {
    return format == PictureFormat::Svg ? SvgSize(bytes) : PngSize(bytes);
}

SpriteLibrary::Loader SpriteLibrary::PictureLoader(std::string assetsDir) {
    return [dir = std::move(assetsDir)](std::string_view name) -> std::optional<Sprite> {
        const auto picture = FindPicture(dir, name);
        if (!picture) return std::nullopt;
        const auto bytes = fs::ReadText(picture->path);
        if (!bytes) return std::nullopt;
        const auto size = PictureSize(picture->format, *bytes);
        if (!size) return std::nullopt;
        return Sprite{std::string(name), *size};
    };
}

}  // namespace quillo::platform::ui
