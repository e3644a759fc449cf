#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// Gold and props granted after a won level.
struct cfgLevelReward {
    static constexpr std::string_view kResourcePath = "Json/cfgLevelReward";

    std::int32_t Id = 0;
    std::int32_t LevelId = 0;  // level number the row applies to
    std::string GoldReward;    // "a" or "a,b" (drawn from a to b inclusive)
    std::string PropReward;    // "id:count|id:count", empty for none

    bool operator==(const cfgLevelReward&) const = default;
};

}  // namespace quillo
