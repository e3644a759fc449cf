// Cost of loading the largest shipped level as a level start does it: read the map text from the
// built-in assets, parse and check it, build its stones, pieces and cars, then Level::Init and
// Level::Setup. Also the map alone (read and parse) and the scenery file.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/ConfigManager.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// A context on the shipped assets with the tables loaded, and the configuration of the level with the
// most cells.
struct ShippedLevel {
    // Declared first because the constructor body reads the assets through the current context.
    GameContext context{platform::Runtime::CreateHeadless()};
    cfgLevelData config;
    std::string scene;
    // Stays false when the constructor returns early. The benchmarks test it before they use
    // config or scene.
    bool ok = false;

    ShippedLevel() {
        context.Runtime().log().SetConsole(false);
        if (!ConfigManager::Initialize()) return;
        int largest = 0;
        // Reads and parses each level's map to find the one with the most cells. A row whose map
        // does not load or parse is passed over. The comparison is strict, so on a tie the earlier
        // row stays: after an 8 x 8 map (64 cells), neither a 6 x 10 one (60) nor a second 8 x 8
        // replaces it.
        for (const auto& row : ConfigManager::cfgLevelData()) {
            auto text = ReadLevelData::LoadText(GameContext::Current().Runtime().resources(),
                                                ReadLevelData::LevelMapPath(row.LevelShape));
            if (!text) continue;
            auto map = ReadLevelData::ParseLevelMap(*text, row.LevelShape);
            if (map && map->MapX * map->MapY > largest) largest = map->MapX * map->MapY, config = row;
        }
        // The emptiness test guards front(). The scenery is that of the table's first row,
        // whichever level was chosen.
        if (!ConfigManager::cfgTrainShow().empty()) scene = ConfigManager::cfgTrainShow().front().MapScene;
        ok = largest > 0 && !scene.empty();
    }
};

void BM_LoadAndBuildLargestLevel(benchmark::State& state) {
    ShippedLevel shipped;
    if (!shipped.ok) {
        state.SkipWithError("the shipped tables or level maps did not load");
        return;
    }
    // Read once, ahead of the loop, so the scenery file is not part of this time; BM_ReadScenery
    // measures it.
    auto scene =
        ReadLevelData::ReadSceneDataFromJson(GameContext::Current().Runtime().resources(), shipped.scene);
    if (!scene) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    for (auto _ : state) {
        // Fresh objects per iteration, since the cars and nodes are moved into the level below.
        // Destroying them falls within the timed loop.
        Level level;
        MapInfo map;
        std::int32_t index = 0;
        std::vector<std::unique_ptr<NodeTrain>> cars;
        // Besides returning the nodes, the call fills map, index and cars, so it has to precede
        // Init, which takes the map and the index.
        auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(),
                                                          shipped.config, map, index, cars);
        level.Init(shipped.config, map, scene.value(), index);
        level.TrainBoxs() = std::move(cars);
        level.Setup(std::move(nodes.value()));
        benchmark::DoNotOptimize(level.GetNodeByIndex({0, 0}));
    }
    state.SetLabel(shipped.config.LevelShape);
}
BENCHMARK(BM_LoadAndBuildLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_ReadAndParseLargestMap(benchmark::State& state) {
    ShippedLevel shipped;
    if (!shipped.ok) {
        state.SkipWithError("the shipped tables or level maps did not load");
        return;
    }
    const std::string path = ReadLevelData::LevelMapPath(shipped.config.LevelShape);
    for (auto _ : state) {
        auto text = ReadLevelData::LoadText(GameContext::Current().Runtime().resources(), path);
        // The text is used without a test because the constructor chose this configuration after
        // loading and parsing the same map.
        auto map = ReadLevelData::ParseLevelMap(*text, path);
        benchmark::DoNotOptimize(map.ok());
    }
    state.SetLabel(shipped.config.LevelShape);
}
BENCHMARK(BM_ReadAndParseLargestMap)->Unit(benchmark::kMicrosecond);

// Times reading and parsing the scenery; no level is built from it.
void BM_ReadScenery(benchmark::State& state) {
    ShippedLevel shipped;
    if (!shipped.ok) {
        state.SkipWithError("the shipped tables or level maps did not load");
        return;
    }
    for (auto _ : state) {
        auto scene =
            ReadLevelData::ReadSceneDataFromJson(GameContext::Current().Runtime().resources(), shipped.scene);
        benchmark::DoNotOptimize(scene.ok());
    }
    state.SetLabel(shipped.scene);
}
BENCHMARK(BM_ReadScenery)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
