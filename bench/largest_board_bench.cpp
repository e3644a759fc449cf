// The largest level the readers accept, as the game loads and draws it: a 16 x 16 board (every cell a
// piece or a stone, sixteen cars) framed by an 80 x 80 scenery, the scenery editor's whole grid, with a
// decoration on every other cell around the board. Reports the level start (InitGameWithMap: the board model,
// its views and the scenery tiles) and one drawn frame with SDL's software renderer, median and 95th
// percentile; the frame budget is 16.7 ms.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/StoredGameRecords.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameSceneSetup.h"
#include "util/GameContext.h"

namespace {

using namespace quillo;

// Both sizes come from the reader's own limits, so the benchmark grows with them. The sizes and
// counts worked out below hold for 16 and 80.
constexpr int kBoard = ReadLevelData::kMaxBoardSide;
constexpr int kScenery = ReadLevelData::kMaxSceneSide;

// Fills the board completely: 32 stones and 224 pieces make up the 256 cells, and the row y = 0
// carries the cars.
MapInfo LargestMap() {
    MapInfo map;
    map.MapX = kBoard;
    map.MapY = kBoard;
    map.ExitX = 0;
    map.ExitY = kBoard - 1;
    for (int x = 0; x < kBoard; ++x) {
        for (int y = 0; y < kBoard; ++y) {
            // Picks the odd rows of every fourth column: (3, 1) is a stone, (3, 2) a piece. Four
            // columns of eight stones give the 32. Neither row 0 nor column 0 is ever hit, so the
            // cars and the exit cell stand on pieces.
            if (x % 4 == 3 && y % 2 == 1) {
                map.ObstaclesInMap.push_back({{x, y}, ObstacleType::Stone});
                continue;
            }
            TracksInMap piece;
            piece.Position = {x, y};
            piece.TrackType = TrackType::VerticalTrack;
            piece.FunctionType = TrackFunctionType::Normal;
            piece.TunnelDirection = Direction::Down;
            piece.TrackColor = TrackColor::NotFixed;
            map.TracksInMap.push_back(piece);
            // The column serves as the car's number too, so the sixteen cars get 0 to 15 without a
            // duplicate.
            if (y == 0) map.TrainsInMap.push_back({{x, y}, Direction::Up, static_cast<std::int32_t>(x)});
        }
    }
    return map;
}

// Leaves a square around the middle bare and decorates the cells with an even x + y outside it.
// The margin is 16 / 2 + 2 = 10, so x and y from 30 to 50 stay free. Of the 3200 even cells 221
// lie in that square, which leaves 2979 decorations, trees and stones by turns.
SceneInfo LargestScenery() {
    SceneInfo scene;
    scene.MapX = kScenery;
    scene.MapY = kScenery;
    scene.mapIndex = {kScenery / 2, kScenery / 2};
    for (int x = 0; x < kScenery; ++x)
        for (int y = 0; y < kScenery; ++y)
            if ((x + y) % 2 == 0 &&
                (std::abs(x - kScenery / 2) > kBoard / 2 + 2 || std::abs(y - kScenery / 2) > kBoard / 2 + 2))
                scene.SceneObjects.push_back({{x, y},
                                              (x + y) % 4 == 0 ? SceneType::Tree_1 : SceneType::Stone_1,
                                              {0, 0, 0},
                                              {0, 0, 0}});
    return scene;
}

// Holds one game with the level data built in memory, so Load measures neither file reading nor
// parsing of the map. The target is made before its size is passed to the UI, and the scene roots
// before the game manager is initialised with them.
struct Game {
    Game() : context(platform::Runtime::CreateHeadless()) {
        auto& runtime = context.Runtime();
        // Keeps console output out of the timed work.
        runtime.log().SetConsole(false);
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        ConfigManager::Initialize();
        UseStoredGameRecords(context);
        InstallBoardPlay(context);
        target = platform::RenderTarget::CreateSurface(540, 960);
        platform::ui::UIRoot::Get(runtime.scene()).SetScreenSize(target->size());
        roots = CreateGameSceneRoots(runtime.scene());
        GameScope::Current().Game().Init(roots);
        config.Id = 1;
        config.LevelShape = "Bench/Largest";
        // 256, one rail per cell of the board; the three star ratings use the same number.
        config.RailNum = kBoard * kBoard;
        config.StarRating = {kBoard * kBoard, kBoard * kBoard, kBoard * kBoard};
    }
    // Starts the level from the stored map and scenery and returns the error text, or nothing on
    // success. It can be called again on the same Game.
    std::optional<std::string> Load() {
        return GameScope::Current().Game().InitGameWithMap(config, map, scenery, true, false);
    }
    // Steps the runtime and draws both layers whatever the Prepare calls return, so an unchanged
    // scene still costs a full draw and the samples stay comparable.
    void Frame() {
        auto& runtime = context.Runtime();
        runtime.Step();
        const glm::vec2 size = target->size();
        sceneRenderer.Prepare(runtime.scene(), &GameCamera(runtime.scene()), runtime.renderSettings(), size);
        uiRenderer.Prepare(platform::ui::UIRoot::Get(runtime.scene()), size);
        sceneRenderer.Draw(*target);
        uiRenderer.Draw(*target);
    }

    // Declared first, so it exists before the other members and is destroyed after them: the
    // renderers and the target go while the runtime is still there.
    GameContext context;
    std::unique_ptr<platform::RenderTarget> target;
    GameRoots roots;
    cfgLevelData config;
    // Built once with the Game, so the cost of making the map and the scenery is in no sample.
    MapInfo map = LargestMap();
    SceneInfo scenery = LargestScenery();
    platform::SceneRenderer sceneRenderer;
    platform::UIRenderer uiRenderer;
};

// Counts the object itself and, by recursion, everything below it: an object with two childless
// children gives 3.
size_t CountObjects(const platform::SceneObject& object) {
    size_t count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        count += CountObjects(*object.Child(i));
    return count;
}

// Every object in the scene: shows that the board and scenery tiles were really built.
size_t CountObjects(platform::Scene& scene) {
    size_t count = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        count += CountObjects(*scene.Root(i));
    return count;
}

// Takes the samples by value because it sorts them. Ten samples give ms[5] as the median and
// ms[9], the slowest, as the 95th percentile; 120 samples give ms[60] and ms[114].
void Report(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    // Has to come before the indexing: with no samples, size() - 1 would wrap around.
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Loads the same level repeatedly into one Game, so from the second iteration on the time includes
// replacing a level.
void BM_LoadLargestLevel(benchmark::State& state) {
    Game game;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (auto error = game.Load()) {
            state.SkipWithError(error->c_str());
            return;
        }
        state.SetIterationTime(Seconds(t0));
        ms.push_back(Seconds(t0) * 1000.0);
        state.PauseTiming();
        game.context.Runtime().Step();  // the previous level's objects go at the end of a frame
        state.ResumeTiming();
    }
    Report(state, std::move(ms));
    // Counted after the last untimed Step, when the replaced level's objects are gone, so the
    // number describes a single level.
    state.counters["scene_objects"] = static_cast<double>(CountObjects(game.context.Runtime().scene()));
}
BENCHMARK(BM_LoadLargestLevel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FrameLargestLevel(benchmark::State& state) {
    Game game;
    if (auto error = game.Load()) {
        state.SkipWithError(error->c_str());
        return;
    }
    // Comes after Load, because it dereferences the current level to fit the camera to it.
    FrameBoard(GameCamera(game.context.Runtime().scene()), game.roots, *GameScope::Current().Game().Level(),
               game.target->size());
    // Warm-up frames, so work done just once after a load does not show up in the samples.
    for (int i = 0; i < 30; ++i)
        game.Frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        state.SetIterationTime(Seconds(t0));
        ms.push_back(Seconds(t0) * 1000.0);
    }
    Report(state, std::move(ms));
    state.counters["scene_objects"] = static_cast<double>(CountObjects(game.context.Runtime().scene()));
}
BENCHMARK(BM_FrameLargestLevel)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
