// Level maps: any text is either refused with an error or gives a map that sets up a board, whose every
// cell can then be looked up.

#include <cstdint>
#include <memory>
#include <string_view>

#include "gameplay/core/Level.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameContext context(platform::Runtime::CreateHeadless());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto map = ReadLevelData::ParseLevelMap(text, "fuzz");
    if (!map) {
        if (map.error().empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::vector<std::unique_ptr<NodeTrain>> trains;
    auto nodes = ReadLevelData::BuildNodes(map.value(), trains);
    cfgLevelData config;
    config.Id = 1;
    config.RailNum = 5;
    config.StarRating = {5, 4, 3};
    Level level;
    level.Init(config, map.value(), SceneInfo{}, config.Id);
    level.TrainBoxs() = std::move(trains);
    level.Setup(std::move(nodes));
    const Vec2i size2 = level.MapSize();
    for (std::int32_t x = -1; x <= size2.x; ++x)
        for (std::int32_t y = -1; y <= size2.y; ++y)
            (void)level.GetNodeByIndex({x, y});
    return 0;
}
