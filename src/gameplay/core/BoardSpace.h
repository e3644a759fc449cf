#pragma once
// Cell <-> local position on a board drawn with one cell per unit around its centre index. The same
// formulas serve the scenery grid with its own centre.

#include <cstdint>

#include "gameplay/core/Vectors.h"

namespace quillo {

// Rounds to the nearest integer, halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Values beyond the 32-bit range, and NaN, give the nearest end of the range (NaN: the lowest), which
// lies off every board.
std::int32_t RoundHalfToEven(double value);

struct BoardSpace {
    Vec2 CentreIndex{0.0f, 0.0f};
    Vec2 NodeSize{1.0f, 1.0f};

    // The space of a board (or scenery grid) of mapX x mapY cells: centre (mapX / 2, mapY / 2) in
    // floating point, so a 5 x 4 board has centre (2.5, 2.0).
    static BoardSpace ForMap(std::int32_t mapX, std::int32_t mapY);

    // Local position of a cell: ((x - cx) * w, (y - cy) * h, 0).
    Vec3 GetPositionLocal(Vec2 cell) const;
    Vec3 GetPositionLocal(Vec2i cell) const { return GetPositionLocal(Vec2{cell}); }

    // The cell under a local point: (round(lx / w + cx), round(ly / h + cy)), halves to even.
    Vec2i GetIndexLocal(Vec2 local) const;
};

}  // namespace quillo
