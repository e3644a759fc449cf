// Hints: following nothing but the hints wins every shipped level with three stars from the empty
// board, and from a board with a wasted piece the hint names that piece first.

#include <gtest/gtest.h>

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
#include "gameplay/core/ShareCode.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/GameSceneSetup.h"
#include "solver/Hints.h"
#include "util/GameContext.h"

namespace quillo::test {
namespace {

// A headless game on the shipped assets with the player's records in memory, as the replay tool runs.
class HintTest : public testing::Test {
protected:
    // Puts the preferences in memory, loads the tables and sets the records and board play before
    // the game is initialised. It uses EXPECT because the ASSERT macros return from the function,
    // which a constructor does not allow.
    HintTest() {
        context.Runtime().log().SetConsole(false);
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        EXPECT_TRUE(ConfigManager::Initialize());
        GameServices& services = GameScope::Current().Services();
        services.records = &records;
        InstallBoardPlay(context);
        game().Init(CreateGameSceneRoots(context.Runtime().scene()));
    }

    GameManager& game() { return GameScope::Current().Game(); }

    // A level counts as fixed when at least one row of the fixed-level table names its id.
    static bool IsFixed(const cfgLevelData& config) {
        for (const cfgLevelFixed& row : ConfigManager::cfgLevelFixed())
            if (row.LevelId == config.Id) return true;
        return false;
    }

    // Loads the configuration's board and solves it for hints.
    std::unique_ptr<HintFinder> Load(const cfgLevelData& config) {
        // This function returns a value, so ASSERT cannot be used. Each failure is recorded and
        // gives a null result, which the caller must check before use.
        const std::string path = ReadLevelData::LevelMapPath(config.LevelShape);
        const std::optional<std::string> text = ReadLevelData::LoadText(context.Runtime().resources(), path);
        EXPECT_TRUE(text) << path;
        if (!text) return nullptr;
        LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, path);
        EXPECT_TRUE(map);
        if (!map) return nullptr;
        SceneInfo scene;
        // The scene is six cells larger than the map each way, and the index is half of that,
        // rounded down: a map 5 wide gives a scene 11 wide and index 5.
        scene.MapX = map.value().MapX + 6;
        scene.MapY = map.value().MapY + 6;
        scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
        // A result that converts to true counts as a failure here.
        EXPECT_FALSE(game().InitGameWithMap(config, map.value(), scene, IsFixed(config), false));
        std::string error;
        std::optional<tools::SolveProblem> problem =
            HintProblem(context.Runtime().resources(), config, IsFixed(config), error);
        EXPECT_TRUE(problem) << error;
        if (!problem) return nullptr;
        auto finder = std::make_unique<HintFinder>(std::move(*problem));
        // Step returns true once the search has ended. The test has no frames to keep smooth, so
        // it runs the whole search at once.
        while (!finder->Step()) {
        }
        return finder;
    }

    // Does what the hint says, as a player would: the tool button it needs, then its action.
    void Follow(const Hint& hint) {
        // An Unsolved hint carries no step. An ASSERT leaves only this helper, so the callers
        // still make their own checks.
        ASSERT_TRUE(hint.step) << hint.Text();
        // The run is started from laying mode, whatever mode the hint holds; other hints name the
        // tool they need.
        const OperatingStatus mode = hint.kind == Hint::Kind::Start ? OperatingStatus::Laying : hint.mode;
        if (game().Status() != mode) {
            ASSERT_TRUE(PressToolButton(mode, game()).applied);
        }
        const ActionResult result = ApplyPlayerAction(*hint.step, gesture, game());
        ASSERT_TRUE(result.applied) << hint.Text() << ": " << result.why;
    }

    // Follows hints until one says to start, starts, and lets the cars run out.
    void FollowToTheEnd(const HintFinder& finder) {
        // The limit ends the loop if the hints go round in circles; the check after it then
        // reports that no start came.
        for (int steps = 0; steps < 40; ++steps) {
            // The hint is asked for again after each action, since it depends on the board as it
            // now stands.
            const Hint hint = finder.For(*game().Level());
            ASSERT_NE(hint.kind, Hint::Kind::Unsolved);
            Follow(hint);
            // Leaves only after Follow, so the start has been carried out.
            if (hint.kind == Hint::Kind::Start) break;
        }
        ASSERT_TRUE(game().IsMoveing()) << "the hints never said to start";
        // Runs at most 7200 frames. A run that never wins ends here quietly, and the caller's
        // check of the status fails.
        for (int frame = 0; frame < 120 * 60 && game().Status() != OperatingStatus::Win; ++frame)
            context.Runtime().Step();
    }

    // The services keep a pointer to this object. Declared before context, it is destroyed after
    // it.
    MemoryPlayerRecords records;
    GameContext context{platform::Runtime::CreateHeadless({})};
    // Members are built in the order they are declared, and this one asks for the current game, so
    // it stays after context.
    BoardGesture gesture{&GameScope::Current().Game()};
};

TEST_F(HintTest, FollowingOnlyTheHintsWinsEveryShippedLevelWithThreeStars) {
    const std::vector<cfgLevelData> configurations = ConfigManager::cfgLevelData();
    ASSERT_FALSE(configurations.empty());
    int played = 0;
    for (const cfgLevelData& config : configurations) {
#ifdef QUILLO_HINTS_HAND_MADE_ONLY
        // Leaves out the generated levels in builds that define the macro; the count at the end
        // keeps the test from passing with no level played.
        if (config.LevelShape.starts_with("Generated/")) continue;
#endif
        SCOPED_TRACE(std::to_string(config.Id) + " " + config.LevelShape);
        const std::unique_ptr<HintFinder> finder = Load(config);
        ASSERT_TRUE(finder);
        // The levels share one game, and each Load puts a new board into it.
        FollowToTheEnd(*finder);
        EXPECT_EQ(game().Status(), OperatingStatus::Win);
        EXPECT_EQ(game().Level()->StarNum(), 3);
        ++played;
    }
    EXPECT_GT(played, 0);
}

TEST_F(HintTest, ASharedLevelIsHintedFromTheMapItsCodeHolds) {
    // The fifth level's code: a shared level has no map file to solve from.
    const std::string code = "4MNW820G310054R7HS1TJ00";
    SharedPlay play;
    play.level = DecodeShareCode(code).level.value();
    play.code = code;
    ASSERT_FALSE(game().InitShared(play, false));
    // The problem is built from the decoded level itself, so the finder and the game work from the
    // same data.
    HintFinder finder(SharedHintProblem(play.level, context.Runtime().resources().assetsDir()));
    while (!finder.Step()) {
    }
    FollowToTheEnd(finder);
    EXPECT_EQ(game().Status(), OperatingStatus::Win);
    EXPECT_EQ(game().Level()->StarNum(), 3);
}

TEST_F(HintTest, AWastedPieceIsNamedFirstAndTheLevelStillWinsWithThreeStars) {
    // Chapter 1, level 1: a straight line up from the car; the corner cells serve no solution.
    const std::vector<cfgLevelData>& rows = ConfigManager::cfgLevelData();
    // Looks the level up by its shape name, so the test does not depend on the order of the rows.
    const auto config = std::find_if(
        rows.begin(), rows.end(), [](const cfgLevelData& c) { return c.LevelShape == "Chapter1/Level01"; });
    ASSERT_NE(config, rows.end());
    const std::unique_ptr<HintFinder> finder = Load(*config);
    ASSERT_TRUE(finder);

    // On the untouched board the hint is to lay, so the later remove hint can only come from the
    // extra piece.
    const Hint first = finder->For(*game().Level());
    ASSERT_EQ(first.kind, Hint::Kind::Lay);
    // Up is +y, so this is the top left cell: on a map 5 high it is (0, 4).
    const Vec2i wasted{0, game().Level()->MapSize().y - 1};
    ASSERT_EQ(game().Level()->GetNodeByIndex(wasted), nullptr);
    // A path of one cell lays a single piece.
    ASSERT_TRUE(ApplyPlayerAction(PlayerAction::DragPath({wasted}), gesture, game()).applied);

    // The same finder answers without a new search, comparing its solution with the changed board.
    const Hint named = finder->For(*game().Level());
    EXPECT_EQ(named.kind, Hint::Kind::Remove);
    EXPECT_EQ(named.cell, wasted);
    EXPECT_EQ(named.Text(), "Hint: remove the piece at (0, " + std::to_string(wasted.y) + ")");

    // The first hint followed is the removal. Three stars at the end show that a piece laid and
    // taken away again does not lower the rating.
    FollowToTheEnd(*finder);
    EXPECT_EQ(game().Status(), OperatingStatus::Win);
    EXPECT_EQ(game().Level()->StarNum(), 3);
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

TEST(HintText, SaysWhatToDoWithTheCell) {
    // For Lay the wording depends on the step as well: a drag on an empty cell lays, a drag on a
    // piece turns it, and a tap switches the junction.
    const struct {
        Hint::Kind kind;
        bool onPiece;
        std::optional<PlayerAction> step;
        const char* text;
    } cases[] = {
        {Hint::Kind::Lay, false, PlayerAction::DragPath({{2, 3}, {2, 4}}),
         "Hint: lay the piece shown at (2, 3)"},
        {Hint::Kind::Lay, true, PlayerAction::DragPath({{2, 3}, {2, 4}}),
         "Hint: turn the piece at (2, 3) into the one shown"},
        {Hint::Kind::Lay, true, PlayerAction::TapAt({2, 3}), "Hint: switch the junction at (2, 3)"},
        {Hint::Kind::Remove, false, PlayerAction::TapAt({2, 3}), "Hint: remove the piece at (2, 3)"},
        {Hint::Kind::Start, false, PlayerAction::StartRun(), "Hint: start the run"},
        {Hint::Kind::Unsolved, false, std::nullopt, "Hint: no solution within the budget"},
    };
    for (const auto& c : cases) {
        Hint hint;
        hint.kind = c.kind;
        // Every case gets the same cell, though the texts for Start and Unsolved must leave it
        // out.
        hint.cell = {2, 3};
        hint.onPiece = c.onPiece;
        hint.step = c.step;
        EXPECT_EQ(hint.Text(), c.text);
    }
}

}  // namespace
}  // namespace quillo::test
