#pragma once
// Pure direction tables: the unit vector of each side and the opposite side.

#include <vector>

#include "gameplay/core/Direction.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

namespace DirectionUtility {

// The step from a cell to its neighbour on side d; (0, 0) for None and for any other value.
constexpr Vec2i GetVector(Direction d) {
    switch (d) {
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        default:
            return {0, 0};
    }
}

}  // namespace DirectionUtility

namespace DirectionManager {

// Left <-> Right, Up <-> Down; None and every value that is not one of the four sides give Left.
constexpr Direction GetNegativeDirection(Direction d) {
    switch (d) {
        case Direction::Left:
            return Direction::Right;
        case Direction::Up:
            return Direction::Down;
        case Direction::Down:
            return Direction::Up;
        default:
            return Direction::Left;
    }
}

// True for a straight: exactly two exits that are {Up, Down} or {Left, Right}, in either order.
bool IsNegative(const std::vector<Direction>& exits);

}  // namespace DirectionManager

}  // namespace quillo
