// A level shared by code, played apart from the level tables: its wins go to its own keeper and never to
// the player's records, it reports none of the level events, a restart plays it again, and a map that
// does not make a level is refused with the board in play left as it was.

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quillo::test {
namespace {

class SharedPlayTest : public GameFixture {
protected:
    SharedPlayTest() {
        // The first chapter's look, which a shared level borrows.
        ConfigManager::cfgLevelFixed() = {{1, 1001, 1, 0, 1}};
        records.curLv = 3;
        records.maxLv = 5;
        records.starNumber = 10;
        records.levelStars = {{3, 1}};
    }

    SharedPlay Play() {
        SharedPlay play;
        play.level = {Board({"..........E", "..........."}), 10, {10, 6, 4}};
        play.code = "0000";
        play.keepStars = [this](std::int32_t stars) { kept.push_back(stars); };
        return play;
    }

    void ExpectRecordsUntouched() {
        EXPECT_EQ(records.curLv, 3);
        EXPECT_EQ(records.maxLv, 5);
        EXPECT_EQ(records.maxEndlessLv, 1);
        EXPECT_EQ(records.starNumber, 10);
        EXPECT_EQ(records.levelStars, (std::map<std::int32_t, std::int32_t>{{3, 1}}));
        EXPECT_TRUE(records.endlessLevelStars.empty());
        EXPECT_TRUE(records.hardLevelList.empty());
    }

    std::vector<std::int32_t> kept;
};

TEST_F(SharedPlayTest, AWinKeepsItsStarsApartFromThePlayersRecords) {
    ASSERT_FALSE(game->InitShared(Play(), false));
    EXPECT_TRUE(game->IsShared());
    EXPECT_EQ(log.Count("Level_Generate start"), 0);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    game->Win();
    EXPECT_EQ(level().StarNum(), 3);
    EXPECT_EQ(kept, (std::vector<std::int32_t>{3}));
    ExpectRecordsUntouched();
    EXPECT_EQ(log.Count("VictoryDialog.Create"), 1);
    EXPECT_EQ(log.Count("GameWinEvent"), 1);
    EXPECT_EQ(log.Count("Level_Victory"), 0);
    // A second call of the same win settles nothing more.
    game->Win();
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(SharedPlayTest, ARestartPlaysTheSharedLevelAgainUntilATableLevelIsLoaded) {
    ASSERT_FALSE(game->InitShared(Play(), false));
    Drag({{0, 0}, {1, 0}});
    ASSERT_EQ(level().UsedTrackNumber(), 2);
    log.calls.clear();

    ASSERT_FALSE(game->ResetGame(false));
    EXPECT_TRUE(game->IsShared());
    EXPECT_EQ(level().UsedTrackNumber(), 0);
    EXPECT_EQ(level().LevelData().RailNum, 10);
    EXPECT_EQ(log.Count("GameStartEvent restart"), 1);
    EXPECT_EQ(log.Count("Level_Reset fixed 1"), 0);
    EXPECT_EQ(log.Count("Level_Generate restart"), 0);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    game->Win();
    EXPECT_EQ(kept, (std::vector<std::int32_t>{2}));
    ExpectRecordsUntouched();

    LoadBoard(Board({"...E", "...."}));
    EXPECT_FALSE(game->IsShared());
    EXPECT_EQ(game->Shared(), nullptr);
}

TEST_F(SharedPlayTest, ALevelThatCannotBePlayedIsRefusedAndTheBoardInPlayStays) {
    struct Case {
        const char* what;
        void (*spoil)(SharedPlay&);
    };
    const Case cases[] = {
        {"exit off the board", [](SharedPlay& p) { p.level.map.ExitX = 40; }},
        {"no budget", [](SharedPlay& p) { p.level.railNum = 0; }},
        {"two thresholds",
         [](SharedPlay& p) {
             p.level.starRating = {10, 6};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBoard(Board({"...E", "...."}));
        const Level* before = game->Level();
        SharedPlay play = Play();
        c.spoil(play);
        EXPECT_TRUE(game->InitShared(std::move(play), false));
        EXPECT_EQ(game->Level(), before);
        EXPECT_FALSE(game->IsShared());
    }
}

}  // namespace
}  // namespace quillo::test
