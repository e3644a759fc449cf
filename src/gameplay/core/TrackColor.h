#pragma once

#include <cstdint>

namespace quillo {

// Colour group pairing buttons with the pieces they act on, and tunnels with each other. In a level
// map, NotFixed marks an ordinary piece that the player may reshape or delete.
enum class TrackColor : std::int32_t {
    Color_1 = 0,
    Color_2 = 1,
    Color_3 = 2,
    NotFixed = 999999,
};

}  // namespace quillo
