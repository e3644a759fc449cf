#pragma once
// Amounts of props and energy are 32-bit; sums are worked out in 64 bits and cut to the 32-bit range.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillo {

inline std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace quillo
