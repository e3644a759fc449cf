/*
 * Lists the obstacle kinds, with a stone as the only one.
 */
#pragma once

#include <cstdint>

namespace quillo {

enum class ObstacleType : std::int32_t {
    Stone = 0,
};

}  // namespace quillo
