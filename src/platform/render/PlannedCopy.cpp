/*
 * Reads a finished picture back from the renderer, plans how to redraw it cheaply, and replays
 * that plan. Plan turns the pixels into a clear colour, fills and copies, and picks rectangles or
 * triangles to suit the renderer; Draw then clears, fills and copies from a texture holding the
 * same picture. Plan must come before Draw, with the same renderer, and the texture must match the
 * planned size.
 */
#include "platform/render/PlannedCopy.h"

#include <SDL.h>

namespace quillo::platform {
namespace {

// Each cast keeps the low 8 bits: 0xFF204060 gives red 0x20, green 0x40, blue 0x60 and alpha 0xFF.
SDL_Color ToColor(uint32_t argb) {
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
            static_cast<uint8_t>(argb >> 24)};
}

// Two triangles over a rectangle of the screen, its texture coordinates those of the same rectangle
// of a texture of the given size.
void AddRect(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const LayerRect& r,
             SDL_Color color, glm::vec2 textureSize) {
    // Indices count from here, so many rectangles can share one pair of arrays.
    const int first = static_cast<int>(vertices.size());
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    // Fills have no texture and pass size 0, which gives coordinates of 0 instead of a division by
    // zero.
    const glm::vec2 inv(textureSize.x > 0 ? 1.0f / textureSize.x : 0.0f,
                        textureSize.y > 0 ? 1.0f / textureSize.y : 0.0f);
    vertices.push_back({{x0, y0}, color, {x0 * inv.x, y0 * inv.y}});
    vertices.push_back({{x1, y0}, color, {x1 * inv.x, y0 * inv.y}});
    vertices.push_back({{x1, y1}, color, {x1 * inv.x, y1 * inv.y}});
    vertices.push_back({{x0, y1}, color, {x0 * inv.x, y1 * inv.y}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

bool PlannedCopy::ReadPixels(SDL_Renderer* r, glm::ivec2 size, std::vector<uint32_t>& pixels) {
    if (size.x <= 0 || size.y <= 0) return false;
    pixels.resize(static_cast<size_t>(size.x) * size.y);
    // The null rectangle asks for the whole target, so size must be the target's own or the buffer
    // will not fit. Rows are packed, 4 bytes a pixel.
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.x * 4) == 0;
}

// Plans from what is on the target now, so the picture must be drawn first. If the read fails, the
// earlier plan stays as it was.
bool PlannedCopy::Plan(SDL_Renderer* r, glm::ivec2 size, int tile) {
    std::vector<uint32_t> pixels;
    if (!ReadPixels(r, size, pixels)) return false;
    Plan(r, pixels, size, tile);
    return true;
}

void PlannedCopy::Plan(SDL_Renderer* r, const std::vector<uint32_t>& pixels, glm::ivec2 size, int tile) {
    const int w = size.x, h = size.y;
    // A buffer that does not match the size gives an empty plan, with which Draw only clears.
    _plan = pixels.size() == static_cast<size_t>(w) * h ? PlanLayerCopy(pixels.data(), w, h, w, tile)
                                                        : LayerCopyPlan{};
    SDL_RendererInfo info{};
    // A failed query counts as not software and takes the triangle path. With rectangles the
    // vertex arrays stay empty, as Draw reads the plan itself.
    _byRectangles = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _fillVertices.clear();
    _fillIndices.clear();
    _copyVertices.clear();
    _copyIndices.clear();
    if (!_byRectangles) {
        for (const LayerFill& fill : _plan.fills)
            AddRect(_fillVertices, _fillIndices, fill.rect, ToColor(fill.argb), {0, 0});
        // White leaves the texture's colours unchanged.
        for (const LayerRect& copy : _plan.copies)
            AddRect(_copyVertices, _copyIndices, copy, {255, 255, 255, 255}, {w, h});
    }
}

void PlannedCopy::Draw(SDL_Renderer* r, SDL_Texture* texture) const {
    const SDL_Color clear = ToColor(_plan.clearArgb);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(r);
    // The picture is opaque: fills and copies replace what is under them, which spares the blending.
    SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND, textureMode = SDL_BLENDMODE_BLEND;
    // Both modes are kept to be put back at the end, since the caller goes on using this renderer
    // and texture.
    SDL_GetRenderDrawBlendMode(r, &drawMode);
    SDL_GetTextureBlendMode(texture, &textureMode);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    if (_byRectangles) {
        for (const LayerFill& fill : _plan.fills) {
            const SDL_Color c = ToColor(fill.argb);
            const SDL_Rect rect{fill.rect.x, fill.rect.y, fill.rect.w, fill.rect.h};
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &rect);
        }
        for (const LayerRect& copy : _plan.copies) {
            const SDL_Rect rect{copy.x, copy.y, copy.w, copy.h};
            // Source and destination are the same rectangle, so each pixel lands where it was
            // read.
            SDL_RenderCopy(r, texture, &rect, &rect);
        }
    } else {
        // One call draws all fills and another all copies. The planned rectangles do not overlap,
        // so their order does not change the picture.
        if (!_fillIndices.empty())
            SDL_RenderGeometry(r, nullptr, _fillVertices.data(), static_cast<int>(_fillVertices.size()),
                               _fillIndices.data(), static_cast<int>(_fillIndices.size()));
        if (!_copyIndices.empty())
            SDL_RenderGeometry(r, texture, _copyVertices.data(), static_cast<int>(_copyVertices.size()),
                               _copyIndices.data(), static_cast<int>(_copyIndices.size()));
    }
    // The draw colour is not put back: it stays that of the clear or the last fill.
    SDL_SetRenderDrawBlendMode(r, drawMode);
    SDL_SetTextureBlendMode(texture, textureMode);
}

}  // namespace quillo::platform
