#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// One level configuration: a playable board and its track budget.
struct cfgLevelData {
    static constexpr std::string_view kResourcePath = "Json/cfgLevelData";

    std::int32_t Id = 0;
    std::int32_t Pools = 0;  // pool number that endless levels draw from
    std::string LevelShape;  // level map name under "Config/LevelShaper"
    std::vector<std::int32_t> DecorativeModel;
    std::int32_t RailNum = 0;              // ordinary pieces the player may lay
    std::vector<std::int32_t> StarRating;  // star thresholds in pieces used

    bool operator==(const cfgLevelData&) const = default;
};

}  // namespace quillo
