/*
 * Grades a won level from the strictest threshold down: with {5, 4, 3}, 4 used pieces miss 3 stars
 * and earn 2.
 */
#include "gameplay/core/StarRating.h"

namespace quillo {

std::int32_t GetStarNumberByUsedTracks(std::int32_t used, const std::vector<std::int32_t>& starRating) {
    if (starRating.size() > 2 && used <= starRating[2]) return 3;
    if (starRating.size() > 1 && used <= starRating[1]) return 2;
    return 1;
}

}  // namespace quillo
