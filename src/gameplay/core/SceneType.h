#pragma once

#include <cstdint>

namespace quillo {

// Scenery decorations placed around the board.
enum class SceneType : std::int32_t {
    Tree_1 = 0,
    Tree_2 = 1,
    Water = 2,
    Stone_1 = 3,
};

}  // namespace quillo
