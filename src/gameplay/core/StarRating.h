#pragma once

#include <cstdint>
#include <vector>

namespace quillo {

// Stars for a won level with `used` ordinary pieces in use and thresholds r: 3 when used <= r[2],
// otherwise 2 when used <= r[1], otherwise 1. r[0] takes no part. A threshold the list lacks cannot be
// met, so a short list caps the stars instead of failing.
std::int32_t GetStarNumberByUsedTracks(std::int32_t used, const std::vector<std::int32_t>& starRating);

}  // namespace quillo
