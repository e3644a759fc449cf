#pragma once

#include <cstdint>
#include <string_view>

namespace quillo {

// One chapter level. Row k of the table is fixed level k + 1.
struct cfgLevelFixed {
    static constexpr std::string_view kResourcePath = "Json/cfgLevelFixed";

    std::int32_t LevelNum = 0;        // row position + 1
    std::int32_t LevelId = 0;         // the cfgLevelData it plays
    std::int32_t LevelChapterId = 0;  // chapter it belongs to
    std::int32_t UnlockStars = 0;     // star gate; 0 = none
    std::int32_t ResourcesId = 0;     // 1-based row of cfgTrainShow

    bool operator==(const cfgLevelFixed&) const = default;
};

}  // namespace quillo
