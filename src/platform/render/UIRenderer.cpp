/*
 * Draws a laid-out UI tree through SDL and caches the fonts, text textures and sprite pictures it
 * needs. Prepare must run first in a frame: it advances the frame counter, lays the tree out,
 * stores the draw list and hashes it to tell whether anything changed. Both draw calls then walk
 * that stored list, set a clip per item and hand texts and images to their own routines. Those
 * fetch textures through caches whose entries carry the frame of their last use, which the
 * periodic cleanup compares with the counter. Textures are tied to one SDL renderer and are
 * discarded when another one turns up; fonts are kept.
 */
#include "platform/render/UIRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include <glm/common.hpp>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/RenderHash.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace quillo::platform {
namespace {

using render::Mix;
using render::MixFloats;
using render::ToByte;

SDL_Color ToColor(glm::vec4 c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The fourth component is 1 so that the matrix's translation applies to the point; the resulting
// depth is dropped.
glm::vec2 ToScreen(const glm::mat4& m, glm::vec2 local) {
    return glm::vec2(m * glm::vec4(local, 0.0f, 1.0f));
}

// Screen pixels per unit of the graphic's own space.
float ScaleOf(const glm::mat4& m) {
    // The first column is where the graphic's x axis lands, so its length is unaffected by
    // rotation. A quarter turn at double size has the column (0, 2) and gives 2. Only the
    // horizontal scale is measured.
    return glm::length(glm::vec2(m[0]));
}

SDL_Rect ClipRect(const ui::Rect& clip) {
    return {static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
            static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
}

// The clip is state on the renderer that outlasts the item, so an item without a mask has to clear
// what the one before it set.
void SetClip(SDL_Renderer* r, const std::optional<ui::Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect rect = ClipRect(*clip);
    SDL_RenderSetClipRect(r, &rect);
}

}  // namespace

UIRenderer::UIRenderer()
    : _assetsDir(Resources::DefaultAssetsDir()), _fontPath(ui::TtfFontMetrics::DefaultFontPath()) {}

// The textures must go while their SDL renderer still exists, because SDL_DestroyRenderer frees
// its remaining textures itself. A font entry may be null, since failed opens are cached too.
UIRenderer::~UIRenderer() {
    DropTextures();
    for (auto& [size, font] : _fonts)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
}

// Draw items point at graphics in the tree, so the matching draw has to happen before those
// graphics are destroyed.
bool UIRenderer::Prepare(ui::UIRoot& root, glm::vec2 screen) {
    ++_frame;
    // A zero size is ignored and the tree keeps the last usable one.
    if (root.screenSize() != screen && screen.x > 0 && screen.y > 0) root.SetScreenSize(screen);
    root.Layout();
    _items = root.CollectDrawList();
    uint64_t signature = MixFloats(0, &screen.x, 2);
    for (const auto& item : _items) {
        signature = Mix(signature, reinterpret_cast<uintptr_t>(item.graphic));
        signature = Mix(signature, item.graphic->revision());
        // Four corners of two floats each are hashed as one run of eight, which relies on them
        // lying next to each other in memory.
        signature = MixFloats(signature, &item.corners[0].x, 8);
        signature = MixFloats(signature, &item.color.x, 4);
        if (auto* text = dynamic_cast<const ui::Text*>(item.graphic))
            signature = Mix(signature, std::hash<std::string>{}(text->text()));
        if (item.clip) signature = MixFloats(signature, &item.clip->x, 4);
    }
    // The new signature replaces the old one at once, so a change is reported a single time: a
    // second call on the same UI returns false even if nothing was drawn in between.
    const bool changed = signature != _signature;
    _signature = signature;
    return changed;
}

void UIRenderer::Draw(RenderTarget& target) {
    DrawItems(target, nullptr);
}

void UIRenderer::DrawWithin(RenderTarget& target, const LayerRect& within) {
    DrawItems(target, &within);
}

void UIRenderer::DrawItems(RenderTarget& target, const LayerRect* within) {
    SDL_Renderer* r = target.renderer();
    // On the first draw _renderer is still null, so this branch runs over empty caches and just
    // records the renderer.
    if (_renderer != r) {
        // Textures belong to one renderer.
        DropTextures();
        _renderer = r;
    }
    const SDL_Rect area = within ? SDL_Rect{within->x, within->y, within->w, within->h} : SDL_Rect{};
    for (const auto& item : _items) {
        if (item.color.a <= 0.0f) continue;
        if (within) {
            // The item's bounds, a pixel wider than its corners, against the area.
            glm::vec2 lo = item.corners[0], hi = item.corners[0];
            for (const glm::vec2& c : item.corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            // Rounding down and then adding 3 to the size keeps at least a pixel of margin on both
            // sides. Corners from 10.4 to 20.2 give x = 9 and a width of 10 + 3 = 13, so the
            // bounds end at 22.
            const SDL_Rect bounds{
                static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
                static_cast<int>(std::ceil(hi.x - lo.x)) + 3, static_cast<int>(std::ceil(hi.y - lo.y)) + 3};
            if (!SDL_HasIntersection(&bounds, &area)) continue;
            // The clip starts as the whole area, so an item that crosses its edge cannot paint
            // outside it. A mask narrows the clip further, and an item whose mask misses the area
            // is skipped.
            SDL_Rect clip = area;
            if (item.clip) {
                const SDL_Rect mask = ClipRect(*item.clip);
                if (!SDL_IntersectRect(&mask, &area, &clip)) continue;
            }
            SDL_RenderSetClipRect(r, &clip);
        } else {
            SetClip(r, item.clip);
        }
        // A graphic that is neither a text nor an image draws nothing here.
        if (dynamic_cast<const ui::Text*>(item.graphic))
            DrawText(target, item);
        else if (dynamic_cast<const ui::Image*>(item.graphic))
            DrawImage(target, item);
    }
    // Clears the last item's clip so that later drawing on this renderer is not cut by it.
    SDL_RenderSetClipRect(r, nullptr);
    // A partial draw renews the last-use frames of only the items it reaches, so cleanup waits for
    // a full draw.
    if (!within) DropStale();
}

// The fan's points are fractions of the rect, placed in local space first and then carried to the
// screen by the item's matrix, so rotation and scale reach each vertex. Corners 0 to 1 span the
// height and 1 to 2 the width.
void UIRenderer::DrawImage(RenderTarget& target, const ui::UIDrawItem& item) {
    const auto& image = static_cast<const ui::Image&>(*item.graphic);
    const std::vector<glm::vec2> fan = image.FillFan();
    // Fewer than three points make no triangle, which also keeps the subtraction in the index
    // count below from wrapping.
    if (fan.size() < 3) return;
    SDL_Renderer* r = target.renderer();
    // The rect's size on screen, along its own sides (it may be rotated).
    const glm::vec2 pixelSize(glm::length(item.corners[2] - item.corners[1]),
                              glm::length(item.corners[1] - item.corners[0]));
    // With a null texture SDL fills the shape with the vertex colour, so an image with no usable
    // picture appears as a plain coloured shape.
    SDL_Texture* texture =
        image.sprite().empty() ? nullptr : SpriteTexture(r, image.sprite().name, pixelSize);
    const ui::Rect rect = item.localRect;
    const SDL_Color color = ToColor(item.color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(fan.size());
    for (const glm::vec2 f : fan) {
        const glm::vec2 local(rect.x + f.x * rect.width, rect.y + f.y * rect.height);
        const glm::vec2 s = ToScreen(item.localToScreen, local);
        // Local y runs up while texture rows run down, hence the flip: the rect's bottom, f.y = 0,
        // samples v = 1.
        vertices.push_back(SDL_Vertex{{s.x, s.y}, color, {f.x, 1.0f - f.y}});
    }
    std::vector<int> indices;
    indices.reserve((fan.size() - 2) * 3);
    // Each triangle shares point 0. Five points give (0,1,2), (0,2,3) and (0,3,4), nine indices in
    // all.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        indices.insert(indices.end(), {0, int(i), int(i + 1)});
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Opens a font on first request and keeps it until destruction. Sizes are held to 4 to 512, so a
// request for 2 gets the font of size 4.
void* UIRenderer::FontAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second;
    void* font = nullptr;
    if (!_fontPath.empty()) {
        if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("font init failed: ") + TTF_GetError());
        font = TTF_OpenFont(_fontPath.c_str(), pixelSize);
        if (!font) Log::Error("font failed: " + _fontPath + ": " + TTF_GetError());
    }
    // A null result is stored as well, so a font that fails to open is logged once per size and
    // not tried again on each draw.
    _fonts[pixelSize] = font;
    return font;
}

// Returns the cached texture of one line, or null if it has none. Colour and alpha are part of the
// key because both are fixed in the texture when it is made, so a fading text uses a new entry for
// each alpha step.
UIRenderer::TextTexture* UIRenderer::TextureFor(SDL_Renderer* r, const std::string& line, int pixelSize,
                                                glm::vec4 color) {
    const SDL_Color c = ToColor(color);
    std::string key = line;
    key += '\x1f';
    key += std::to_string(pixelSize) + ':' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' +
           std::to_string(c.b) + ',' + std::to_string(c.a);
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    TextTexture entry;
    entry.lastUsed = _frame;
    if (auto* font = static_cast<TTF_Font*>(FontAt(pixelSize)); font && !line.empty()) {
        // The glyphs are rendered opaque and the alpha is set on the texture afterwards, so it is
        // applied once.
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{c.r, c.g, c.b, 255})) {
            entry.texture = SDL_CreateTextureFromSurface(r, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(entry.texture, c.a);
            }
        }
    }
    // Failures are cached too. The returned pointer survives later insertions into the
    // unordered_map, but not the erasing of its entry.
    auto& stored = _texts[key] = entry;
    return stored.texture ? &stored : nullptr;
}

void UIRenderer::DrawText(RenderTarget& target, const ui::UIDrawItem& item) {
    const auto& text = static_cast<const ui::Text&>(*item.graphic);
    if (text.text().empty()) return;
    SDL_Renderer* r = target.renderer();
    const ui::TextLayout layout = text.Layout();
    const float scale = ScaleOf(item.localToScreen);
    // The font is opened at the size seen on screen instead of stretching a texture: size 20 at
    // scale 1.5 is rendered at 30 pixels.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)));
    auto* font = static_cast<TTF_Font*>(FontAt(pixelSize));
    const float ascent = font ? static_cast<float>(TTF_FontAscent(font)) : layout.ascent * scale;

    // Shadows and outlines first, then the text itself.
    struct Pass {
        glm::vec2 offset;  // in the graphic's units, y up
        glm::vec4 color;
    };
    std::vector<Pass> passes;
    for (auto* effect : text.sceneObject().GetComponents<ui::GraphicEffect>()) {
        if (!effect->enabled()) continue;
        glm::vec4 c = effect->effectColor;
        // A shadow at alpha 0.5 on a text at 0.5 is drawn at 0.25, so it fades along with the
        // text.
        if (effect->useGraphicAlpha) c.a *= item.color.a;
        const glm::vec2 d = effect->effectDistance;
        // An outline is four copies shifted to the diagonals; another effect gives one copy at its
        // distance.
        if (dynamic_cast<ui::Outline*>(effect)) {
            for (glm::vec2 o :
                 {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)})
                passes.push_back({o, c});
        } else {
            passes.push_back({d, c});
        }
    }
    passes.push_back({glm::vec2(0.0f), item.color});

    // Passes form the outer loop so that the shadows of all lines lie beneath the text of every
    // line.
    for (const Pass& pass : passes) {
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const std::string line(layout.LineText(text.text(), i));
            if (line.empty()) continue;
            TextTexture* tex = TextureFor(r, line, pixelSize, pass.color);
            if (!tex) continue;
            // The offset is added before the transform, so it scales with the graphic. The
            // texture's top then sits one ascent above the baseline: baseline 100 and ascent 24
            // put it at 76.
            const glm::vec2 baseline = ToScreen(item.localToScreen, layout.lines[i].origin + pass.offset);
            // The texture's width follows the font at this size; keep its left end on the layout's.
            SDL_FRect dst{baseline.x, baseline.y - ascent, static_cast<float>(tex->width),
                          static_cast<float>(tex->height)};
            SDL_RenderCopyF(r, tex->texture, nullptr, &dst);
        }
    }
}

SDL_Texture* UIRenderer::SpriteTexture(SDL_Renderer* r, const std::string& name, glm::vec2 pixelSize) {
    // The entry is made before the lookup, so a name is searched for once and a missing picture
    // stays null without another warning. It also means a changed assets directory has no effect
    // on names already cached.
    auto [it, fresh] = _sprites.try_emplace(name);
    SpritePicture& picture = it->second;
    if (fresh) {
        if (const auto file = ui::FindPicture(_assetsDir, name)) {
            if (file->format == ui::PictureFormat::Svg) {
                picture.svg = true;
                picture.svgText = fs::ReadText(file->path).value_or("");
            } else {
                picture.png = IMG_LoadTexture(r, file->path.c_str());
                if (!picture.png) Log::Warning("sprite failed: " + file->path + ": " + IMG_GetError());
            }
        } else {
            Log::Warning("sprite has no picture: " + name);
        }
    }
    if (!picture.svg) return picture.png;

    // Whole pixels, so a still image keeps one raster; held to a sane range.
    constexpr int kMaxSide = 4096;
    // A side of 120.4 becomes 120, 0.2 becomes 1 and 9000 becomes 4096.
    const int width = std::clamp(static_cast<int>(std::lround(pixelSize.x)), 1, kMaxSide);
    const int height = std::clamp(static_cast<int>(std::lround(pixelSize.y)), 1, kMaxSide);
    // A size that failed before also has an entry, so its null comes back without another attempt.
    auto [sized, rasterise] = picture.sizes.try_emplace({width, height});
    sized->second.lastUsed = _frame;
    if (!rasterise) return sized->second.texture;

    ++_svgRasterisations;
    // The loader keeps the picture's aspect and fits it into the size asked for; the draw stretches the
    // raster over the rect, as it does a PNG.
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw =
            SDL_RWFromConstMem(picture.svgText.data(), static_cast<int>(picture.svgText.size()))) {
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
    }
    if (surface) {
        sized->second.texture = SDL_CreateTextureFromSurface(r, surface);
        SDL_FreeSurface(surface);
        if (sized->second.texture) SDL_SetTextureBlendMode(sized->second.texture, SDL_BLENDMODE_BLEND);
    }
    // One warning per sprite, however many sizes fail.
    if (!sized->second.texture && !picture.warned) {
        picture.warned = true;
        Log::Warning("sprite failed: " + name + ".svg: " + IMG_GetError());
    }
    return sized->second.texture;
}

// Forgets sprite entries whole, SVG text and failed lookups included, so the next draw reads the
// files again.
void UIRenderer::DropTextures() {
    for (auto& [key, t] : _texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    _texts.clear();
    for (auto& [name, picture] : _sprites) {
        if (picture.png) SDL_DestroyTexture(picture.png);
        for (auto& [size, sized] : picture.sizes)
            if (sized.texture) SDL_DestroyTexture(sized.texture);
    }
    _sprites.clear();
}

// Runs on frames that are multiples of 120. At frame 240 an entry last used at 119 goes, while one
// used at 120 stays.
void UIRenderer::DropStale() {
    // Texts not drawn for a while (a changing counter leaves one texture per value) are let go, and so
    // are the sizes of SVG sprites (a scaling tween leaves one raster per size it passed through).
    if (_frame % 120 != 0) return;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
    // Only the rasters go. The SVG text stays, so a size that returns is rasterised without
    // reading the file.
    for (auto& [name, picture] : _sprites) {
        for (auto it = picture.sizes.begin(); it != picture.sizes.end();) {
            if (_frame - it->second.lastUsed > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = picture.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace quillo::platform
