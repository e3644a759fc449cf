#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// The visual dress of a level. Row k of the table is train-show id k + 1.
struct cfgTrainShow {
    static constexpr std::string_view kResourcePath = "Json/cfgTrainShow";

    std::int32_t Id = 0;
    std::string BackgroundImage;   // material of the scenery tiles
    std::string FarmImage;         // material of the board tiles
    std::string TrainEngineImage;  // material of the railway engine
    std::string TrainCarImage;     // material of the cars
    std::string MapScene;          // scenery name under "Config/Scene"

    bool operator==(const cfgTrainShow&) const = default;
};

}  // namespace quillo
