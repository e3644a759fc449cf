#pragma once

#include <cstdint>
#include <vector>

namespace quillo {

// Constants built into the game rather than loaded from a file.
struct ConstManager {
    float NoPassLevelTime = 3.0f;  // seconds after the run starts before the restart button shows
    std::int32_t AdGetPropTrackTimePerDay = 3;  // -1 = no limit
    std::int32_t EndlessChapterStatus = 1;
    std::int32_t EndlessChapterUnlockShowUpLimit = 2;           // endless chapters shown ahead
    std::vector<std::int32_t> EndlessLevelTexture{1, 2, 3, 4};  // train shows endless levels cycle through
    bool IsPop = false;  // the star explanation box was shown in this run of the game

    // The instance of the current game context.
    static ConstManager& Instance();
};

}  // namespace quillo
