// Loading a level from its files, restarting, moving on, quitting, and levels that cannot be loaded.

#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "economy/ConstManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/TrackManager.h"

namespace quillo::test {
namespace {

// Drives the game controller through loading, restarting, moving on, quitting and clearing, then
// compares the recorded calls with the state left in the board, the records and the texture
// manager. The fixture fills the config tables with one playable fixed level, and tests that need
// another add its table row or config themselves. Loading calls return an optional error text, so
// ASSERT_FALSE on the result means that the load worked. Several tests clear log.calls after their
// set-up, because the later comparison covers the whole list and would otherwise include the
// set-up's own calls.
class LevelLoadTest : public GameFixture {
protected:
    LevelLoadTest() {
        // Fixed level 1 plays Game/Small (train show 1); endless levels draw on shows 1-4.
        ConfigManager::cfgLevelFixed() = {{1, 7, 1, 0, 1}};
        // All four shows share the scene Tiny, so a test can switch shows without needing other
        // scenery. The first column is the id that the tests later read back as the texture id.
        ConfigManager::cfgTrainShow() = {{1, "B1", "F1", "E1", "C1", "Tiny"},
                                         {2, "B2", "F2", "E2", "C2", "Tiny"},
                                         {3, "B3", "F3", "E3", "C3", "Tiny"},
                                         {4, "B4", "F4", "E4", "C4", "Tiny"}};
        // The key pairs the fixed flag with the level number. The 7 matches the second column of
        // the fixed-level row and comes back as LevelDataIndex, and the 5 comes back as
        // TrackNumber.
        levels.configs[{true, 1}] = Config(7, "Game/Small", 5);
    }

    std::optional<std::string> Load(std::int32_t levelNumber, bool isFixed = true, bool isRestart = false) {
        return game->InitGame(levelNumber, isFixed, isRestart);
    }
};

TEST_F(LevelLoadTest, ALevelLoadsFromItsFilesInOrder) {
    GameRoots roots;
    roots.controlAreaRoot = context.Runtime().scene().CreateObject("ControlArea");
    // The roots are handed over before the load, since the view must already receive the control
    // area while it is being loaded.
    game->Init(roots);
    // Starts from a value other than 1, so the later check on curLv proves that the load wrote it.
    records.curLv = 4;
    const auto error = Load(1);
    ASSERT_FALSE(error) << *error;
    auto* view = dynamic_cast<FakeLevelView*>(game->LevelView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->loadedWithControlArea);

    // Comparing the whole vector fixes the order as well as the content: an extra, missing or
    // swapped call fails the test.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Music Gamebgm", "LevelView.LoadView", "Level_Generate start",
                                        "GameStartEvent start", "BlackCutDialog.Hide", "ShowBanner"}));
    const Level& board = level();
    EXPECT_EQ(board.MapSize(), Vec2i(4, 3));
    EXPECT_EQ(board.Destination(), Vec2i(3, 2));
    EXPECT_EQ(board.TrackNumber(), 5);
    EXPECT_EQ(board.LevelDataIndex(), 7);
    EXPECT_EQ(board.Nodes().size(), 3u);
    ASSERT_EQ(board.TrainBoxs().size(), 1u);
    EXPECT_EQ(board.TrainBoxs()[0]->GetLevel(), &board);
    EXPECT_EQ(board.SceneInfo().MapX, 8);
    EXPECT_EQ(board.GetHost(), game);
    EXPECT_EQ(records.curLv, 1);
    EXPECT_TRUE(game->IsFixed());
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);
    EXPECT_EQ(GameContext::Current().Get<GameTextureManager>().TextureId(), 1);
    EXPECT_EQ(context.Get<TrackManager>().BoundLevel(), &board);
}

TEST_F(LevelLoadTest, ARestartReloadsAFreshBoardAndCountsTheRestart) {
    ASSERT_FALSE(Load(1));
    // The drag, the mode change and the started run each leave something for the restart to undo;
    // the checks on the empty cell, the status and IsMoveing below look for them one by one.
    Drag({{1, 0}, {1, 1}});
    game->ChangeOperatingMode(OperatingStatus::Delete);
    game->TrainBoxMove();
    log.calls.clear();

    ASSERT_FALSE(game->ResetGame(false));
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Level_Reset fixed 1", "Music Gamebgm", "LevelView.UnloadView",
                                        "LevelView.LoadView", "Level_Generate restart",
                                        "GameStartEvent restart", "BlackCutDialog.Hide", "ShowBanner"}));
    EXPECT_EQ(level().TrackNumber(), 5);
    EXPECT_EQ(level().GetNodeByIndex({1, 1}), nullptr);
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);  // set back without an event
    EXPECT_FALSE(game->IsMoveing());
    EXPECT_EQ(game->ResetTime(), 1);

    // The flag decides whether the restart is counted: the count goes to 1 with false, stays at 1
    // with true, and reaches 2 with the next false.
    ASSERT_FALSE(game->ResetGame(true));  // from the victory dialog: not counted
    EXPECT_EQ(game->ResetTime(), 1);
    ASSERT_FALSE(game->ResetGame(false));
    EXPECT_EQ(game->ResetTime(), 2);
}

TEST_F(LevelLoadTest, TheRunIsGivenToTheTrainMotion) {
    struct RecordingMotion : ITrainMotion {
        std::vector<std::int32_t> moved;
        void Move(NodeTrain& car) override { moved.push_back(car.Number); }
    } motion;
    // The services keep a plain pointer to this local object, so it has to outlive its use by the
    // level. That is why the test clears the game before the function ends.
    GameScope::Current().Services().trainMotion = &motion;
    ASSERT_FALSE(Load(1));
    game->TrainBoxMove();
    // The board has one car, numbered 0, and starting the run moves it once.
    EXPECT_EQ(motion.moved, std::vector<std::int32_t>{0});
    game->Clear();  // the level goes before the motion does
}

TEST_F(LevelLoadTest, ALevelThatCannotBeLoadedChangesNothing) {
    struct Row {
        const char* name;
        std::function<void(FakeLevelSelection&)> arrange;
        const char* error;
    };
    // Each row prepares level 2 so that loading stops at a different point: no config, no table
    // row, no map file, a map that fails its checks, no scenery. The error text shows which point
    // was reached.
    const Row rows[] = {
        {"no configuration", [](FakeLevelSelection&) {}, "fixed level 2: no level configuration"},
        {"no train show",
         [](FakeLevelSelection& t) {
             t.configs[{true, 2}] = Config(8, "Game/Wide", 5);
         },
         "fixed level 2: no train show"},
        {"missing map file",
         [](FakeLevelSelection& t) {
             ConfigManager::cfgLevelFixed().push_back({2, 8, 1, 0, 1});
             t.configs[{true, 2}] = Config(8, "Game/Nowhere", 5);
         },
         "Config/LevelShaper/Game/Nowhere: level map file is missing"},
        {"unplayable map",
         [](FakeLevelSelection& t) {
             ConfigManager::cfgLevelFixed().push_back({2, 8, 1, 0, 1});
             t.configs[{true, 2}] = Config(8, "Game/CarOffBoard", 5);
         },
         "Config/LevelShaper/Game/CarOffBoard"},
        {"missing scenery",
         [](FakeLevelSelection& t) {
             // The last column selects show 2, which is index 1 in the table. The loop below
             // restores the fixed levels and the configs but not the shows, so a row added after
             // this one would still see the scene Nowhere; level 1 uses show 1 and is not
             // affected.
             ConfigManager::cfgLevelFixed().push_back({2, 8, 1, 0, 2});
             ConfigManager::cfgTrainShow()[1].MapScene = "Nowhere";
             t.configs[{true, 2}] = Config(8, "Game/Wide", 5);
         },
         "Config/Scene/Nowhere: scenery file is missing"},
    };
    for (const Row& row : rows) {
        ConfigManager::cfgLevelFixed() = {{1, 7, 1, 0, 1}};
        levels.configs.erase({true, 2});
        ASSERT_FALSE(Load(1)) << row.name;
        // Lays a piece on the running board, so that a board rebuilt from its files could be told
        // from the one that was kept.
        Drag({{1, 0}, {1, 1}});
        const Level* before = game->Level();
        log.calls.clear();

        row.arrange(levels);
        const auto error = Load(2);
        ASSERT_TRUE(error) << row.name;
        // Searches for part of the message, because the unplayable map row gives just the path and
        // not the reason that comes with it.
        EXPECT_NE(error->find(row.error), std::string::npos) << row.name << ": " << *error;
        EXPECT_EQ(game->Level(), before) << row.name;
        EXPECT_EQ(TypeAt({1, 1}), TrackType::VerticalTrack) << row.name;
        EXPECT_EQ(records.curLv, 1) << row.name;
        // An empty log means the failure was found before the old view was unloaded or the music
        // was started.
        EXPECT_TRUE(log.calls.empty()) << row.name;
        EXPECT_EQ(GameContext::Current().Get<GameTextureManager>().TextureId(), 1) << row.name;
    }
}

TEST_F(LevelLoadTest, ABoardGivenDirectlyIsCheckedBeforeAnythingIsTornDown) {
    ASSERT_FALSE(Load(1));
    const Level* before = game->Level();
    log.calls.clear();
    // The board has no E, and the error below shows that the exit is then taken to be cell (0, 0),
    // which is empty.
    MapInfo noExitPiece = Board({"....", "...."});
    const auto error = game->InitGameWithMap(Config(1, "", 5), noExitPiece, TinyScene(), true, false);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("exit cell (0, 0) holds no track piece"), std::string::npos) << *error;
    EXPECT_EQ(game->Level(), before);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(LevelLoadTest, NextStartsTheNextFixedLevelAndEndlessOnesAfterTheChapters) {
    records.maxLv = 1;
    ASSERT_FALSE(game->Next());
    EXPECT_TRUE(game->IsFixed());
    // The start report is the last call, so it comes after the load has succeeded.
    EXPECT_EQ(log.calls.back(), "Level_Start fixed 1");

    // The fixed table holds one row, so level 2 is past its end and Next turns to the endless
    // number, 3. That number is then stored in curLv, and show 3 supplies the texture.
    records.maxLv = 2;  // past the one fixed level
    records.maxEndlessLv = 3;
    levels.configs[{false, 3}] = Config(9, "Game/Wide", 6);
    log.calls.clear();
    ASSERT_FALSE(game->Next());
    EXPECT_FALSE(game->IsFixed());
    EXPECT_EQ(level().MapSize(), Vec2i(6, 2));
    EXPECT_EQ(records.curLv, 3);
    EXPECT_EQ(GameContext::Current().Get<GameTextureManager>().TextureId(), 3);
    EXPECT_EQ(log.calls.back(), "Level_Start endless 3");

    // A level that cannot be loaded is not reported as started.
    records.maxEndlessLv = 4;
    log.calls.clear();
    // No config exists for the key {false, 4}, so Next returns an error here.
    EXPECT_TRUE(game->Next());
    EXPECT_EQ(log.Count("Level_Start endless 4"), 0);
}

TEST_F(LevelLoadTest, QuittingEndsTheBookkeepingButKeepsTheBoard) {
    ASSERT_FALSE(Load(1));
    // Raises the restart count to 1 first; without this, the 0 expected after quitting would prove
    // nothing.
    ASSERT_FALSE(game->ResetGame(false));
    log.calls.clear();
    game->QuitGame();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Level_Quit", "HideBanner"}));
    EXPECT_EQ(game->ResetTime(), 0);
    EXPECT_NE(game->Level(), nullptr);
}

TEST_F(LevelLoadTest, TheVictoryIsReportedWithTheRestartsItTook) {
    ASSERT_FALSE(Load(1));
    ASSERT_FALSE(game->ResetGame(false));
    ASSERT_FALSE(game->ResetGame(false));
    std::int32_t reported = -1;
    // Reads the count at the moment of the report. It is 2 there and 0 once Win has returned, so
    // the count must be cleared after this callback and not before; the initial -1 would show that
    // the callback never ran.
    GameScope::Of(context).Services().logLevelVictory = [&] { reported = game->ResetTime(); };
    game->Win();
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(game->ResetTime(), 0);  // counted afresh for the next level
}

TEST_F(LevelLoadTest, ClearUnloadsViewAndBoard) {
    ASSERT_FALSE(Load(1));
    // Leaves the Laying mode, so the status check after Clear shows a real reset.
    game->ChangeOperatingMode(OperatingStatus::Delete);
    log.calls.clear();
    game->Clear();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"LevelView.UnloadView"}));
    EXPECT_EQ(game->Level(), nullptr);
    EXPECT_EQ(game->LevelView(), nullptr);
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);
    EXPECT_EQ(context.Get<TrackManager>().BoundLevel(), nullptr);
    // Nothing loaded: input and the start do nothing.
    Drag({{0, 0}, {1, 0}});
    game->TrainBoxMove();
    game->Win();
    // The one entry is still the earlier UnloadView, so the drag, the start and the win added no
    // calls.
    EXPECT_EQ(log.calls.size(), 1u);
}

}  // namespace
}  // namespace quillo::test
