#pragma once
// Draws the UI over the 3D half: images as coloured (or sprite-textured) shapes with their fills, texts
// through SDL2_ttf with a CJK-capable font, their shadows and outlines, clipped by rect masks. Text
// textures and sprite pictures are cached; when no graphic changed, Prepare says so and nothing needs
// drawing. An SVG sprite is rasterised at the whole-pixel size it is drawn at, once per size; sizes not
// drawn for a while are let go, like texts.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/LayerCopyPlan.h"
#include "platform/ui/UIRoot.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace quillo::platform {

class RenderTarget;

class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Lays the UI out for the screen and collects what to draw; true when it differs from last time.
    bool Prepare(ui::UIRoot& root, glm::vec2 screen);
    void Draw(RenderTarget& target);
    // Draws only what falls within the rectangle of the screen, clipped to it.
    void DrawWithin(RenderTarget& target, const LayerRect& within);
    // Changes whenever Prepare finds the UI different.
    uint64_t signature() const { return _signature; }

    size_t itemCount() const { return _items.size(); }
    // Where sprite pictures are read from (<dir>/<sprite name>.svg, else .png).
    void SetAssetsDir(std::string dir) { _assetsDir = std::move(dir); }
    // How many times an SVG sprite was rasterised: a draw at a size seen before adds nothing.
    size_t svgRasterisations() const { return _svgRasterisations; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };
    void DrawItems(RenderTarget& target, const LayerRect* within);
    void DrawImage(RenderTarget& target, const ui::UIDrawItem& item);
    void DrawText(RenderTarget& target, const ui::UIDrawItem& item);
    TextTexture* TextureFor(SDL_Renderer* r, const std::string& line, int pixelSize, glm::vec4 color);
    struct SizedTexture {
        SDL_Texture* texture = nullptr;  // null: the picture did not rasterise at this size
        int64_t lastUsed = 0;
    };
    struct SpritePicture {
        bool svg = false;
        std::string svgText;                                // kept to rasterise further sizes
        SDL_Texture* png = nullptr;                         // a PNG picture has one texture
        std::map<std::pair<int, int>, SizedTexture> sizes;  // SVG rasters by pixel size
        bool warned = false;
    };
    // The texture of a sprite drawn over pixelSize pixels; null when it has no usable picture.
    SDL_Texture* SpriteTexture(SDL_Renderer* r, const std::string& name, glm::vec2 pixelSize);
    void DropTextures();
    void* FontAt(int pixelSize);
    void DropStale();

    std::vector<ui::UIDrawItem> _items;
    uint64_t _signature = 0;
    int64_t _frame = 0;
    std::string _assetsDir;
    std::string _fontPath;
    std::map<int, void*> _fonts;  // TTF_Font* by pixel size
    std::unordered_map<std::string, TextTexture> _texts;
    std::map<std::string, SpritePicture> _sprites;  // by sprite name; also those with no picture
    size_t _svgRasterisations = 0;
    SDL_Renderer* _renderer = nullptr;  // the renderer the textures belong to
};

}  // namespace quillo::platform
