#pragma once

#include <cstdint>

namespace quillo {

// One of the four sides of a cell, or none. Always used as a single value, never as a set of bits.
enum class Direction : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Up = 4,
    Down = 8,
};

}  // namespace quillo
