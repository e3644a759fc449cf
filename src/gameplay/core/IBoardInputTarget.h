#pragma once
// Where board gestures go: the growing drag path and taps. The game controller implements it; the
// gesture logic of the board input calls it.

#include <vector>

#include "gameplay/core/Vectors.h"

namespace quillo {

class IBoardInputTarget {
public:
    virtual ~IBoardInputTarget() = default;
    // The drag path so far, each time it grows (and the one-cell path when a finger goes down).
    virtual void OnNodeDrag(const std::vector<Vec2i>& path) = 0;
    // A tap on a cell.
    virtual void OnNodeClick(Vec2i cell) = 0;
    // The last finger came up: the gesture, with its tap if it was one, is over.
    virtual void OnGestureEnd() {}
};

}  // namespace quillo
