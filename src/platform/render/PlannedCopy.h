#pragma once
// An opaque picture kept in a texture, put on screen by its copy plan (see LayerCopyPlan.h): a clear,
// flat fills and copies of the tiles with detail, the same pixels as a whole copy of the texture.

#include <cstdint>
#include <vector>

#include <SDL_render.h>
#include <glm/vec2.hpp>

#include "platform/render/LayerCopyPlan.h"

namespace quillo::platform {

class PlannedCopy {
public:
    // Reads back the pixels of the renderer's current target (size pixels, 32-bit ARGB); false when
    // they cannot be read.
    static bool ReadPixels(SDL_Renderer* r, glm::ivec2 size, std::vector<uint32_t>& pixels);
    // Plans from a picture's pixels, for drawing with the renderer.
    void Plan(SDL_Renderer* r, const std::vector<uint32_t>& pixels, glm::ivec2 size, int tile);
    // Both: plans from the pixels of the renderer's current target.
    bool Plan(SDL_Renderer* r, glm::ivec2 size, int tile);
    // Draws the plan on the renderer's current target, copying the detail from the texture.
    void Draw(SDL_Renderer* r, SDL_Texture* texture) const;
    int64_t copiedPixels() const { return _plan.copiedPixels; }

private:
    LayerCopyPlan _plan;
    // SDL's software renderer samples textured triangles a little off the pixel grid: there the plan
    // goes out rectangle by rectangle, which it draws exactly; elsewhere in two batches of triangles.
    bool _byRectangles = false;
    std::vector<SDL_Vertex> _fillVertices, _copyVertices;
    std::vector<int> _fillIndices, _copyIndices;
};

}  // namespace quillo::platform
