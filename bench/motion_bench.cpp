// Cost of car movement through the whole game: the game controller, the board view with its piece,
// car and engine models, the cars' runs, contacts and the engine, stepped headless at 1/60 s.
//
// BM_FullRunLargestLevel plays the largest shipped level (most cells) with its reference solution from
// the start button until no car moves; x_realtime is how many times faster than real time that
// simulates. BM_WholeReplayLargestLevel is the same run with everything around it timed too: a new
// headless game, the level's set-up, the solution's moves and the tear-down, as a replay tool or a test
// pays for it. BM_FrameAllCarsMoving is one frame while every car is moving: on that level, and on a
// ring of pieces with 16 cars going round for ever.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/GameSceneSetup.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The largest shipped level, its map and the actions of its reference solution.
struct ShippedRun {
    cfgLevelData config;
    MapInfo map;
    std::vector<PlayerAction> actions;
    std::string error;

    ShippedRun() {
        GameContext context(platform::Runtime::CreateHeadless());
        if (!ConfigManager::Initialize()) {
            error = "the shipped tables did not load";
            return;
        }
        int largest = 0;
        for (const auto& row : ConfigManager::cfgLevelData()) {
            auto text = ReadLevelData::LoadText(GameContext::Current().Runtime().resources(),
                                                ReadLevelData::LevelMapPath(row.LevelShape));
            if (!text) continue;
            auto parsed = ReadLevelData::ParseLevelMap(*text, row.LevelShape);
            if (parsed && parsed->MapX * parsed->MapY > largest) {
                largest = parsed->MapX * parsed->MapY;
                config = row;
                map = parsed.value();
            }
        }
        const std::string path = platform::fs::Join(context.Runtime().resources().assetsDir(),
                                                    "Solutions/" + config.LevelShape + ".json");
        const ScriptResult script = ReadReplayScript(path);
        if (largest == 0 || !script.script) {
            error = largest == 0 ? "no level map" : script.error;
            return;
        }
        actions = script.script->actions;
    }
};

// A headless game with the board view and the movement wired in.
struct Game {
    MemoryPlayerRecords records;
    GameContext context{platform::Runtime::CreateHeadless()};
    GameManager* game = nullptr;
    std::optional<BoardGesture> gesture;

    Game() {
        context.Runtime().log().SetConsole(false);
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        GameScope::Current().Services().records = &records;
        InstallBoardPlay(context);
        game = &GameScope::Current().Game();
        game->Init(CreateGameSceneRoots(context.Runtime().scene()));
        gesture.emplace(game);
    }

    bool Play(const cfgLevelData& config, const MapInfo& map, const std::vector<PlayerAction>& actions) {
        SceneInfo scene;
        scene.MapX = map.MapX + 6;
        scene.MapY = map.MapY + 6;
        scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
        if (game->InitGameWithMap(config, map, scene, true, false)) return false;
        for (const PlayerAction& action : actions)
            ApplyPlayerAction(action, *gesture, *game);
        return game->IsMoveing();
    }

    int CarsMoving() const {
        int n = 0;
        for (const auto& car : game->Level()->TrainBoxs())
            n += car->TrainBoxState == TrainBoxState::Moving ? 1 : 0;
        return n;
    }
    bool AllCarsMoving() const { return CarsMoving() == static_cast<int>(game->Level()->TrainBoxs().size()); }
};

void BM_FullRunLargestLevel(benchmark::State& state) {
    const ShippedRun shipped;
    if (!shipped.error.empty()) {
        state.SkipWithError(shipped.error.c_str());
        return;
    }
    double simulated = 0.0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        if (!game->Play(shipped.config, shipped.map, shipped.actions)) {
            state.SkipWithError("the reference solution did not start the run");
            return;
        }
        platform::Runtime& runtime = game->context.Runtime();
        state.ResumeTiming();
        int frames = 0;
        while (game->CarsMoving() > 0 && frames < 120 * 60) {
            runtime.Step();
            ++frames;
        }
        state.PauseTiming();
        won = won && game->game->Status() == OperatingStatus::Win;
        simulated += frames * platform::Runtime::kFixedStep;
        game.reset();
        state.ResumeTiming();
    }
    if (!won) state.SkipWithError("the reference solution did not win");
    state.SetLabel(shipped.config.LevelShape);
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRunLargestLevel)->Unit(benchmark::kMillisecond);

void BM_WholeReplayLargestLevel(benchmark::State& state) {
    const ShippedRun shipped;
    if (!shipped.error.empty()) {
        state.SkipWithError(shipped.error.c_str());
        return;
    }
    double simulated = 0.0;
    bool won = true;
    for (auto _ : state) {
        auto game = std::make_unique<Game>();
        if (!game->Play(shipped.config, shipped.map, shipped.actions)) {
            state.SkipWithError("the reference solution did not start the run");
            return;
        }
        platform::Runtime& runtime = game->context.Runtime();
        int frames = 0;
        while (game->CarsMoving() > 0 && frames < 120 * 60) {
            runtime.Step();
            ++frames;
        }
        won = won && game->game->Status() == OperatingStatus::Win;
        simulated += frames * platform::Runtime::kFixedStep;
        game.reset();
    }
    if (!won) state.SkipWithError("the reference solution did not win");
    state.SetLabel(shipped.config.LevelShape);
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeReplayLargestLevel)->Unit(benchmark::kMillisecond);

void BM_FrameAllCarsMoving_LargestLevel(benchmark::State& state) {
    const ShippedRun shipped;
    if (!shipped.error.empty()) {
        state.SkipWithError(shipped.error.c_str());
        return;
    }
    Game game;
    platform::Runtime& runtime = game.context.Runtime();
    game.Play(shipped.config, shipped.map, shipped.actions);
    for (auto _ : state) {
        if (!game.AllCarsMoving()) {
            state.PauseTiming();
            game.Play(shipped.config, shipped.map, shipped.actions);
            state.ResumeTiming();
        }
        runtime.Step();
    }
    state.SetLabel(shipped.config.LevelShape + ", " + std::to_string(game.game->Level()->TrainBoxs().size()) +
                   " cars");
}
BENCHMARK(BM_FrameAllCarsMoving_LargestLevel)->Unit(benchmark::kMicrosecond);

// A ring of fixed pieces round the edge of an n x n board, clockwise, with a car on every other
// straight: 2 (n - 2) cars that go round for ever without touching. The exit lies above the ring,
// unjoined. With filled, every cell inside the ring holds a piece of its own that nothing reaches.
MapInfo RingMap(int n = 10, bool filled = false) {
    MapInfo map;
    map.MapX = n;
    map.MapY = n + 1;
    map.ExitX = n / 2 - 1;
    map.ExitY = n;
    const int last = n - 1;
    auto piece = [&](int x, int y, TrackType type) {
        TracksInMap t;
        t.Position = {x, y};
        t.TrackType = type;
        map.TracksInMap.push_back(t);
    };
    auto car = [&](int x, int y, Direction d) {
        map.TrainsInMap.push_back({{x, y}, d, static_cast<std::int32_t>(map.TrainsInMap.size())});
    };
    piece(0, 0, TrackType::RotateR_U);
    piece(0, last, TrackType::RotateR_D);
    piece(last, last, TrackType::RotateL_D);
    piece(last, 0, TrackType::RotateL_U);
    for (int i = 1; i < last; ++i) {
        piece(0, i, TrackType::VerticalTrack);
        piece(i, last, TrackType::HorizontalTrack);
        piece(last, i, TrackType::VerticalTrack);
        piece(i, 0, TrackType::HorizontalTrack);
        if (i % 2 == 1) {
            car(0, i, Direction::Up);
            car(i + 1, last, Direction::Right);
            car(last, last - i, Direction::Down);
            car(last - i, 0, Direction::Left);
        }
    }
    if (filled)
        for (int x = 1; x < last; ++x)
            for (int y = 1; y < last; ++y)
                piece(x, y, TrackType::VerticalTrack);
    piece(map.ExitX, n, TrackType::VerticalTrack);
    return map;
}

void BM_FrameAllCarsMoving_Ring16(benchmark::State& state) {
    Game game;
    platform::Runtime& runtime = game.context.Runtime();
    cfgLevelData config;
    config.Id = 1;
    config.RailNum = 0;
    config.StarRating = {0, 0, 0};
    if (!game.Play(config, RingMap(), {PlayerAction::StartRun()})) {
        state.SkipWithError("the ring did not load");
        return;
    }
    runtime.RunFrames(60);  // under way
    for (auto _ : state)
        runtime.Step();
    if (!game.AllCarsMoving()) state.SkipWithError("a car stopped on the ring");
    state.SetLabel(std::to_string(game.CarsMoving()) + " cars moving");
}
BENCHMARK(BM_FrameAllCarsMoving_Ring16)->Unit(benchmark::kMicrosecond);

// One frame against the size of what is drawn: the 8 x 8 ring with its 12 cars, every cell inside it
// holding a piece, framed by an n x n scenery with a tree or a stone on every other cell around the
// board. Boards stop at 16 cells a side but the scenery goes to 80, so it is what grows here; the frame
// should cost in proportion to what moves, not to what stands still.
void BM_FrameScenerySize(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Game game;
    platform::Runtime& runtime = game.context.Runtime();
    cfgLevelData config;
    config.Id = 1;
    config.RailNum = 0;
    config.StarRating = {0, 0, 0};
    const MapInfo map = RingMap(8, true);
    SceneInfo scene;
    scene.MapX = n;
    scene.MapY = n;
    scene.mapIndex = {n / 2, n / 2};
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((x + y) % 2 == 0 && (std::abs(x - n / 2) > 6 || std::abs(y - n / 2) > 6))
                scene.SceneObjects.push_back({{x, y},
                                              (x + y) % 4 == 0 ? SceneType::Tree_1 : SceneType::Stone_1,
                                              {0, 0, 0},
                                              {0, 0, 0}});
    if (game.game->InitGameWithMap(config, map, scene, true, false)) {
        state.SkipWithError("the board did not load");
        return;
    }
    ApplyPlayerAction(PlayerAction::StartRun(), *game.gesture, *game.game);
    runtime.RunFrames(60);  // under way
    for (auto _ : state)
        runtime.Step();
    if (!game.AllCarsMoving()) state.SkipWithError("a car stopped on the ring");
    state.SetLabel(std::to_string(game.CarsMoving()) + " cars moving, " +
                   std::to_string(scene.SceneObjects.size()) + " decorations");
}
BENCHMARK(BM_FrameScenerySize)->Arg(16)->Arg(32)->Arg(64)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
