#pragma once
// Sprites by name. A sprite is a name (the resource path of its picture, without extension), its size in
// pixels and its nine-slice border. The renderer loads the pictures; the library only knows their sizes,
// from a registration or from the picture file: an SVG's root element or a PNG's header. A sprite's
// picture is <name>.svg under the assets folder, else <name>.png.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace quillo::platform::ui {

struct Sprite {
    std::string name;
    glm::vec2 size{0.0f, 0.0f};  // pixels; zero when unknown
    glm::vec4 border{0.0f};      // left, bottom, right, top, in pixels
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

class SpriteLibrary {
public:
    // Finds the size of a sprite not registered yet; returns nothing when there is no such picture.
    using Loader = std::function<std::optional<Sprite>(std::string_view name)>;

    void Register(Sprite sprite);
    bool Has(std::string_view name) const;
    // The registered sprite, else what the loader finds (kept), else a sprite of that name and unknown
    // size, so the name still reaches the renderer.
    Sprite Get(std::string_view name);
    void SetLoader(Loader loader) { _loader = std::move(loader); }

    // A loader that reads the pixel size of the sprite's picture under assetsDir (see FindPicture).
    static Loader PictureLoader(std::string assetsDir);

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
    Loader _loader;
};

enum class PictureFormat { Svg, Png };
struct PictureFile {
    std::string path;
    PictureFormat format = PictureFormat::Png;
};
// The picture of a sprite: <assetsDir>/<name>.svg, else .png. Nothing when there is none, or when the
// name could reach outside the folder (absolute, a ".." element, a backslash) or the file resolves
// outside it through a link.
std::optional<PictureFile> FindPicture(const std::string& assetsDir, std::string_view name);

// The natural pixel size of a picture file's content; nothing when it cannot be told.
std::optional<glm::vec2> PictureSize(PictureFormat format, std::string_view bytes);

// Width and height of a PNG image from its header bytes; nothing when they are not a PNG header.
std::optional<glm::vec2> PngSize(std::string_view bytes);

}  // namespace quillo::platform::ui
