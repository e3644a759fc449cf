/*
 * Keeps player records in plain containers, with isFixed picking the fixed or the endless one.
 */
#include "gameplay/core/GameServices.h"

namespace quillo {

// An entry of 0 stars comes back as 0, not as nothing.
std::optional<std::int32_t> MemoryPlayerRecords::GetLevelStars(bool isFixed, std::int32_t level) const {
    const auto& stars = isFixed ? levelStars : endlessLevelStars;
    auto it = stars.find(level);
    if (it == stars.end()) return std::nullopt;
    return it->second;
}

// Adds or overwrites the entry; starNumber stays unchanged.
void MemoryPlayerRecords::SetLevelStars(bool isFixed, std::int32_t level, std::int32_t stars) {
    (isFixed ? levelStars : endlessLevelStars)[level] = stars;
}

void MemoryPlayerRecords::AddHardLevel(bool isFixed, std::int32_t level) {
    (isFixed ? hardLevelList : hardEndlessLevelList).push_back(level);
}

// No lower bound: 1 with delta -2 becomes -1.
void MemoryPlayerRecords::ModifyBagTrack(std::int32_t delta, bool /*update*/, std::string_view /*place*/) {
    bagTrackNumber += delta;
}

}  // namespace quillo
