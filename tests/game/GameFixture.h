#pragma once
// A game controller on a headless context whose built-in resources are tests/data/game, with every
// seam filled by a recording fake: one call log collects the hooks the controller calls and the game
// events it raises, in order. Boards come from the fixture files or from small maps drawn in the test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/ConfigManager.h"
#include "events/EventSubscriber.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/ITrainMotion.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "support/TempDir.h"
#include "util/GameContext.h"

namespace quillo::test {

inline std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    int Count(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

// Level selection from a fixed list; records the level as current like the real one.
struct FakeLevelSelection : ILevelSelection {
    IPlayerRecords* records = nullptr;
    std::map<std::pair<bool, std::int32_t>, cfgLevelData> configs;
    std::map<std::int32_t, std::int32_t> endlessGates;  // endless level -> star gate
    std::int32_t endlessGateElsewhere = 0;

    std::optional<cfgLevelData> GetLevelInfo(std::int32_t level, bool isFixed) override {
        if (records != nullptr) records->SetCurLv(level);
        auto it = configs.find({isFixed, level});
        if (it == configs.end()) return std::nullopt;
        return it->second;
    }
    std::int32_t GetUnlockStarNumberInEndlessLevel(std::int32_t level) override {
        auto it = endlessGates.find(level);
        return it != endlessGates.end() ? it->second : endlessGateElsewhere;
    }
};

// A board view that records what it is asked, and, while loaded, the node views it builds for the
// pieces the board says were laid.
struct FakeLevelView : ILevelView {
    explicit FakeLevelView(CallLog& calls) : log(calls) {}
    void LoadView(const GameRoots& roots) override {
        log.Add("LevelView.LoadView");
        loadedWithControlArea = roots.controlAreaRoot.Get() != nullptr;
        subscriber.Subscribe<TrackLaidEvent>(
            [this](TrackLaidEvent& e) { log.Add("LevelView.LoadNode " + CellText(e.Piece()->Index)); });
    }
    void UnloadView() override {
        log.Add("LevelView.UnloadView");
        subscriber.Dispose();
    }

    CallLog& log;
    bool loadedWithControlArea = false;
    EventSubscriber subscriber;
};

struct FakeViewBuilder : IGameViewBuilder {
    explicit FakeViewBuilder(CallLog& calls) : log(calls) {}
    std::unique_ptr<ILevelView> CreateLevelView(Level& /*level*/) override {
        return std::make_unique<FakeLevelView>(log);
    }
    CallLog& log;
};

// Draws a board: rows from the top row down. '.' empty, '#' stone, 'E' the exit (a fixed vertical
// piece), '-' and '|' fixed straights, 'h' and 'v' loose (not fixed) straights, 'J' a fixed junction
// and 'j' a loose one (both L_R_D_1).
inline MapInfo Board(std::initializer_list<std::string_view> rows) {
    MapInfo map;
    map.MapY = static_cast<std::int32_t>(rows.size());
    std::int32_t y = map.MapY - 1;
    for (std::string_view row : rows) {
        map.MapX = std::max(map.MapX, static_cast<std::int32_t>(row.size()));
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(row.size()); ++x) {
            const Vec2i cell{x, y};
            auto piece = [&](TrackType type, bool fixed) {
                TracksInMap t;
                t.Position = cell;
                t.TrackType = type;
                t.TrackColor = fixed ? TrackColor::Color_1 : TrackColor::NotFixed;
                map.TracksInMap.push_back(t);
            };
            switch (row[static_cast<std::size_t>(x)]) {
                case '#':
                    map.ObstaclesInMap.push_back({cell, ObstacleType::Stone});
                    break;
                case 'E':
                    map.ExitX = x;
                    map.ExitY = y;
                    piece(TrackType::VerticalTrack, true);
                    break;
                case '-':
                    piece(TrackType::HorizontalTrack, true);
                    break;
                case '|':
                    piece(TrackType::VerticalTrack, true);
                    break;
                case 'h':
                    piece(TrackType::HorizontalTrack, false);
                    break;
                case 'v':
                    piece(TrackType::VerticalTrack, false);
                    break;
                case 'J':
                    piece(TrackType::L_R_D_1, true);
                    break;
                case 'j':
                    piece(TrackType::L_R_D_1, false);
                    break;
                default:
                    break;
            }
        }
        --y;
    }
    return map;
}

inline SceneInfo TinyScene() {
    SceneInfo scene;
    scene.MapX = 8;
    scene.MapY = 6;
    scene.mapIndex = {4, 3};
    return scene;
}

inline cfgLevelData Config(std::int32_t id, std::string shape, std::int32_t railNum,
                           std::vector<std::int32_t> starRating = {10, 6, 4}) {
    cfgLevelData config;
    config.Id = id;
    config.LevelShape = std::move(shape);
    config.RailNum = railNum;
    config.StarRating = std::move(starRating);
    return config;
}

// Built-in resources from tests/data/game; the player's data folder is a fresh temporary one.
inline platform::RuntimeOptions GameDataOptions(const TempDir& data) {
    platform::RuntimeOptions options;
    options.assetsDir = std::string(QUILLO_TEST_DATA) + "/game";
    options.dataDir = data.path();
    return options;
}

class GameFixture : public testing::Test {
protected:
    GameFixture() {
        // The console switch belongs to this fixture's runtime and goes away with it.
        context.Runtime().log().SetConsole(false);
        levels.records = &records;

        GameServices& services = GameScope::Current().Services();
        services.viewBuilder = &views;
        services.records = &records;
        services.levels = &levels;
        services.createVictoryDialog = [this] { log.Add("VictoryDialog.Create"); };
        services.hideBlackCut = [this] { log.Add("BlackCutDialog.Hide"); };
        services.openStarDescription = [this] { log.Add("StarDiscriptionBox"); };
        services.logLevelReset = [this](bool isFixed, std::int32_t level) {
            log.Add("Level_Reset " + std::string(isFixed ? "fixed " : "endless ") + std::to_string(level));
        };
        services.logLevelGenerate = [this](bool isRestart) {
            log.Add(std::string("Level_Generate ") + (isRestart ? "restart" : "start"));
        };
        services.logLevelStart = [this](bool isFixed, std::int32_t level) {
            log.Add("Level_Start " + std::string(isFixed ? "fixed " : "endless ") + std::to_string(level));
        };
        services.logLevelQuit = [this] { log.Add("Level_Quit"); };
        services.logLevelVictory = [this] { log.Add("Level_Victory"); };
        services.showBanner = [this] { log.Add("ShowBanner"); };
        services.hideBanner = [this] { log.Add("HideBanner"); };
        services.playMusic = [this](std::string_view clip) { log.Add("Music " + std::string(clip)); };
        services.playSound = [this](std::string_view clip) { sounds.emplace_back(clip); };

        events.Subscribe<GameStartEvent>([this](GameStartEvent& e) {
            log.Add(std::string("GameStartEvent ") + (e.IsRestart() ? "restart" : "start"));
        });
        events.Subscribe<GameStatueChangeEvent>(
            [this](GameStatueChangeEvent&) { log.Add("GameStatueChangeEvent"); });
        events.Subscribe<StartMoveEvent>([this](StartMoveEvent&) { log.Add("StartMoveEvent"); });
        events.Subscribe<GameWinEvent>([this](GameWinEvent&) {
            log.Add("GameWinEvent");
            // What the victory handlers find in the records.
            starsAtWinEvent = records.starNumber;
        });
        events.Subscribe<GameGuidanceEvent>([this](GameGuidanceEvent&) { log.Add("GameGuidanceEvent"); });

        game = &GameScope::Current().Game();
        ConfigManager::cfgTrainShow() = {{1, "Back", "Farm", "Engine", "Car", "Tiny"}};
    }

    // Loads a board drawn in the test as a chapter level.
    void LoadBoard(const MapInfo& map, std::int32_t railNum = 10,
                   std::vector<std::int32_t> stars = {10, 6, 4}) {
        const auto error =
            game->InitGameWithMap(Config(1, "", railNum, std::move(stars)), map, TinyScene(), true, false);
        ASSERT_FALSE(error) << *error;
        log.calls.clear();
    }

    ActionResult Apply(const PlayerAction& action) { return ApplyPlayerAction(action, gesture, *game); }
    void Drag(std::vector<Vec2i> path) { Apply(PlayerAction::DragPath(std::move(path))); }
    void Tap(Vec2i cell) { Apply(PlayerAction::TapAt(cell)); }

    Level& level() { return *game->Level(); }
    NodeTrack* TrackAt(Vec2i cell) { return level().GetTrackNodeByIndex(cell); }
    std::optional<TrackType> TypeAt(Vec2i cell) {
        const NodeTrack* piece = TrackAt(cell);
        return piece ? std::optional<TrackType>(piece->TrackType) : std::nullopt;
    }

    // Declared first, destroyed last: the controller and its views refer to them.
    CallLog log;
    std::vector<std::string> sounds;
    MemoryPlayerRecords records;
    FakeLevelSelection levels;
    FakeViewBuilder views{log};
    std::optional<std::int32_t> starsAtWinEvent;
    TempDir data;

    GameContext context{platform::Runtime::CreateHeadless(GameDataOptions(data))};
    EventSubscriber events;
    GameManager* game = nullptr;
    BoardGesture gesture{&GameScope::Current().Game()};
};

}  // namespace quillo::test
