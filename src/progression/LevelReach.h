#pragma once
// Whether a level of the chapter list can be played yet, as pure rules over the player's progress.
// fixedCount is the number of fixed levels. Endless levels open only once every fixed level is won, that
// is when maxLv has moved past the last fixed level.

#include <cstdint>

namespace quillo {

struct LevelProgress {
    std::int32_t maxLv = 1;
    std::int32_t maxEndlessLv = 1;
    std::int32_t starNumber = 0;
    std::int64_t fixedCount = 0;
};

constexpr bool IsEndlessMode(const LevelProgress& p) {
    return p.maxLv > p.fixedCount;
}

// Reached: the player may open it (star gates aside).
constexpr bool IsLevelReached(const LevelProgress& p, std::int32_t levelNum, bool isEndless) {
    if (isEndless) return IsEndlessMode(p) && levelNum <= p.maxEndlessLv;
    return levelNum <= p.maxLv;
}

// Star-gated: the level has a gate the player's stars do not meet yet.
constexpr bool IsStarLocked(const LevelProgress& p, std::int32_t gate) {
    return gate > 0 && p.starNumber < gate;
}

}  // namespace quillo
