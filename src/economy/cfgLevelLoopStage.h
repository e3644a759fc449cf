#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillo {

// A stage of endless play: from StartLevel (absolute level number) on, the stages sharing that start
// take turns level by level, each drawing from its pools.
struct cfgLevelLoopStage {
    static constexpr std::string_view kResourcePath = "Json/cfgLevelLoopStage";

    std::int32_t Id = 0;
    std::int32_t LoopOrder = 0;
    std::vector<std::int32_t> PoolIds;
    std::int32_t StartLevel = 0;
    std::int32_t UnlockStars = 0;  // star gate; 0 = none

    bool operator==(const cfgLevelLoopStage&) const = default;
};

}  // namespace quillo
