#pragma once
// How to put the cached layer of what stands still on screen for less than a full-screen texture copy.
// A software rasteriser (Mesa's llvmpipe, say) pays for every textured pixel, while a clear is nearly
// free and a flat fill cheap. So the layer is cut into square tiles: the most common single-coloured
// tile colour becomes the clear colour, other single-coloured runs of tiles are filled, and only the
// tiles with detail in them are copied from the layer. The result is the same pixels as a full copy.

#include <cstdint>
#include <vector>

namespace quillo::platform {

struct LayerRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const LayerRect&) const = default;
};

struct LayerFill {
    LayerRect rect;
    uint32_t argb = 0;
    bool operator==(const LayerFill&) const = default;
};

struct LayerCopyPlan {
    uint32_t clearArgb = 0;
    std::vector<LayerFill> fills;   // single-coloured runs of another colour than the clear
    std::vector<LayerRect> copies;  // runs of tiles with detail, copied from the layer
    int64_t copiedPixels = 0;
};

// Plans the layer from its pixels (32-bit, pitch in pixels, row 0 on top), in tiles of tile × tile
// pixels; the last row and column of tiles may be smaller. An empty layer gives an empty plan.
LayerCopyPlan PlanLayerCopy(const uint32_t* pixels, int width, int height, int pitch, int tile);

}  // namespace quillo::platform
