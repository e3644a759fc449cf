#include "platform/render/LayerCopyPlan.h"

#include <algorithm>
#include <unordered_map>

namespace quillo::platform {
namespace {

// The colour of a tile when all its pixels share it.
bool UniformColour(const uint32_t* pixels, int pitch, const LayerRect& r, uint32_t& colour) {
    colour = pixels[static_cast<size_t>(r.y) * pitch + r.x];
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x] != colour) return false;
    }
    return true;
}

}  // namespace

LayerCopyPlan PlanLayerCopy(const uint32_t* pixels, int width, int height, int pitch, int tile) {
    LayerCopyPlan plan;
    if (!pixels || width <= 0 || height <= 0 || tile <= 0 || pitch < width) return plan;
    const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    // Each tile's colour, or nothing when it has detail.
    std::vector<uint32_t> colours(static_cast<size_t>(columns) * rows);
    std::vector<bool> uniform(colours.size());
    std::unordered_map<uint32_t, int64_t> area;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            const LayerRect r{tx * tile, ty * tile, std::min(tile, width - tx * tile),
                              std::min(tile, height - ty * tile)};
            const size_t i = static_cast<size_t>(ty) * columns + tx;
            uint32_t colour = 0;
            uniform[i] = UniformColour(pixels, pitch, r, colour);
            colours[i] = colour;
            if (uniform[i]) area[colour] += static_cast<int64_t>(r.w) * r.h;
        }
    int64_t best = -1;
    for (const auto& [colour, pixelsOf] : area)
        if (pixelsOf > best || (pixelsOf == best && colour < plan.clearArgb)) {
            best = pixelsOf;
            plan.clearArgb = colour;
        }
    if (best < 0) plan.clearArgb = pixels[0];  // detail everywhere: the clear is covered anyway

    // Runs along each row of tiles: detail is copied, other colours filled, the clear colour left be.
    // A run that repeats the one above it (the same columns, the same kind) grows that one downwards,
    // so a column of detail or a block of colour is one rectangle: the rasteriser pays per rectangle.
    struct Run {
        LayerRect rect;
        bool copy = false;
        uint32_t colour = 0;
    };
    std::vector<Run> open, next, closed;
    const auto same = [](const Run& a, const Run& b) {
        return a.copy == b.copy && a.rect.x == b.rect.x && a.rect.w == b.rect.w &&
               (a.copy || a.colour == b.colour);
    };
    for (int ty = 0; ty <= rows; ++ty) {
        next.clear();
        const int y = ty * tile, h = ty < rows ? std::min(tile, height - y) : 0;
        for (int tx = 0; ty < rows && tx < columns;) {
            const size_t i = static_cast<size_t>(ty) * columns + tx;
            const bool copy = !uniform[i];
            const uint32_t colour = colours[i];
            int end = tx + 1;
            while (end < columns) {
                const size_t j = static_cast<size_t>(ty) * columns + end;
                if (copy ? uniform[j] : (!uniform[j] || colours[j] != colour)) break;
                ++end;
            }
            if (copy || colour != plan.clearArgb)
                next.push_back({{tx * tile, y, std::min(end * tile, width) - tx * tile, h}, copy, colour});
            tx = end;
        }
        // Both rows are sorted by x and their runs do not overlap: walk them side by side.
        size_t a = 0;
        for (Run& run : next) {
            while (a < open.size() && open[a].rect.x < run.rect.x)
                closed.push_back(open[a++]);
            if (a < open.size() && same(open[a], run)) {
                run.rect.y = open[a].rect.y;
                run.rect.h += open[a].rect.h;
                ++a;
            }
        }
        while (a < open.size())
            closed.push_back(open[a++]);
        std::swap(open, next);
    }
    for (const Run& run : closed) {
        if (run.copy) {
            plan.copies.push_back(run.rect);
            plan.copiedPixels += static_cast<int64_t>(run.rect.w) * run.rect.h;
        } else {
            plan.fills.push_back({run.rect, run.colour});
        }
    }
    return plan;
}

}  // namespace quillo::platform
