// The victory bookkeeping: stars per level and in total, the maximum level with star-locked levels
// skipped and listed, the prop charge, and the order of the victory's calls.

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quillo::test {
namespace {

class VictoryTest : public GameFixture {
protected:
    // A board with a long empty row; `used` ordinary pieces laid with one drag. Stars with
    // StarRating {10, 6, 4}: 4 used give 3 stars, 5-6 give 2, more give 1.
    void PlayAndWin(std::int32_t used, bool isFixed = true) {
        const auto error = game->InitGameWithMap(Config(1, "", 10), Board({"..........E", "..........."}),
                                                 TinyScene(), isFixed, false);
        ASSERT_FALSE(error) << *error;
        std::vector<Vec2i> path;
        for (int x = 0; x < used; ++x)
            path.push_back({x, 0});
        Drag(path);
        ASSERT_EQ(level().UsedTrackNumber(), used);
        log.calls.clear();
        game->Win();
    }
};

TEST_F(VictoryTest, StarsOfALevelOnlyEverGrow) {
    records.curLv = 3;
    records.maxLv = 5;
    records.starNumber = 10;
    struct Row {
        std::int32_t used;
        std::int32_t stars;       // earned by this run
        std::int32_t recorded;    // LevelStars[3] afterwards
        std::int32_t starNumber;  // User.StarNumber afterwards
    };
    const Row rows[] = {{5, 2, 2, 12}, {4, 3, 3, 13}, {8, 1, 3, 13}, {4, 3, 3, 13}};
    for (const Row& row : rows) {
        PlayAndWin(row.used);
        EXPECT_EQ(level().StarNum(), row.stars) << row.used;
        EXPECT_EQ(records.levelStars.at(3), row.recorded) << row.used;
        EXPECT_EQ(records.starNumber, row.starNumber) << row.used;
    }
    // Replaying an older level moves no maximum.
    EXPECT_EQ(records.maxLv, 5);
    EXPECT_TRUE(records.hardLevelList.empty());
}

TEST_F(VictoryTest, EndlessStarsAreKeptApartFromChapterStars) {
    records.curLv = 3;
    records.maxEndlessLv = 3;
    PlayAndWin(4, false);
    EXPECT_EQ(records.endlessLevelStars, (std::map<std::int32_t, std::int32_t>{{3, 3}}));
    EXPECT_TRUE(records.levelStars.empty());
    EXPECT_EQ(records.starNumber, 3);
    EXPECT_EQ(records.maxEndlessLv, 4);
    EXPECT_EQ(records.maxLv, 1);
}

TEST_F(VictoryTest, WinningTheLatestLevelSkipsStarLockedLevelsAndListsThem) {
    // Levels 3 and 4 need 30 and 28 stars; the player reaches 27 with this victory.
    ConfigManager::cfgLevelFixed() = {{1, 1, 1, 0, 1},  {2, 2, 1, 0, 1}, {3, 3, 1, 30, 1},
                                      {4, 4, 1, 28, 1}, {5, 5, 1, 0, 1}, {6, 6, 1, 0, 1}};
    records.curLv = 2;
    records.maxLv = 2;
    records.starNumber = 25;
    records.levelStars = {{1, 3}, {5, 1}};  // level 5 was played already (offered as a hard level)
    PlayAndWin(5);

    EXPECT_EQ(records.starNumber, 27);
    EXPECT_EQ(records.maxLv, 5);
    EXPECT_EQ(records.hardLevelList, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(records.levelStars, (std::map<std::int32_t, std::int32_t>{{1, 3}, {2, 2}, {4, 0}, {5, 1}}));
}

TEST_F(VictoryTest, AGateTheNewStarsMeetIsNotSkipped) {
    ConfigManager::cfgLevelFixed() = {{1, 1, 1, 0, 1}, {2, 2, 1, 12, 1}};
    records.curLv = 1;
    records.maxLv = 1;
    records.starNumber = 9;
    PlayAndWin(4);  // 3 stars: 12, just enough
    EXPECT_EQ(records.maxLv, 2);
    EXPECT_TRUE(records.hardLevelList.empty());
}

TEST_F(VictoryTest, PassingTheLastChapterLevelLeadsIntoEndlessPlay) {
    ConfigManager::cfgLevelFixed() = {{1, 1, 1, 0, 1}, {2, 2, 1, 0, 1}};
    records.curLv = 2;
    records.maxLv = 2;
    PlayAndWin(4);
    EXPECT_EQ(records.maxLv, 3);
    EXPECT_EQ(records.levelStars.count(3), 0u);
}

TEST_F(VictoryTest, EndlessVictoriesSkipStarLockedEndlessLevels) {
    levels.endlessGates = {{5, 50}, {6, 50}};
    records.curLv = 4;
    records.maxEndlessLv = 4;
    records.starNumber = 10;
    PlayAndWin(4, false);
    EXPECT_EQ(records.maxEndlessLv, 7);
    EXPECT_EQ(records.hardEndlessLevelList, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(records.endlessLevelStars, (std::map<std::int32_t, std::int32_t>{{4, 3}, {6, 0}, {7, 0}}));
}

TEST_F(VictoryTest, EndlessSkippingStopsWhenEveryLevelAheadIsLocked) {
    levels.endlessGateElsewhere = 1000;
    records.curLv = 4;
    records.maxEndlessLv = 4;
    PlayAndWin(4, false);
    EXPECT_EQ(records.maxEndlessLv, 5 + GameManager::kMaxEndlessSkipsPerVictory);
    EXPECT_EQ(records.hardEndlessLevelList.size(),
              static_cast<std::size_t>(GameManager::kMaxEndlessSkipsPerVictory));
}

TEST_F(VictoryTest, TheVictoryChargesThePropsAndRaisesItsEventLast) {
    records.curLv = 1;
    records.maxLv = 5;
    records.bagTrackNumber = 5;
    ConfigManager::cfgLevelFixed() = {{1, 7, 1, 0, 1}};
    levels.configs[{true, 1}] = Config(7, "Game/Wide", 10);
    ASSERT_FALSE(game->InitGame(1, true, false));
    ASSERT_FALSE(game->ResetGame(false));
    ASSERT_EQ(game->ResetTime(), 1);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});  // 4 ordinary pieces: 3 stars
    ASSERT_TRUE(PressToolButton(OperatingStatus::UsingProp, *game).applied);
    Drag({{0, 1}, {1, 1}});
    ASSERT_EQ(level().PropTrackUsing(), 2);
    game->TrainBoxMove();
    log.calls.clear();

    game->Win();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"VictoryDialog.Create", "Level_Victory", "HideBanner",
                                                   "GameWinEvent"}));
    EXPECT_EQ(records.bagTrackNumber, 3);
    EXPECT_EQ(level().StarNum(), 3);  // prop pieces do not count against the stars
    EXPECT_EQ(starsAtWinEvent, 3);    // the records were settled before the event
    EXPECT_EQ(game->Status(), OperatingStatus::Win);
    EXPECT_EQ(game->ResetTime(), 0);

    // The victory is settled once.
    game->Win();
    EXPECT_EQ(records.bagTrackNumber, 3);
    EXPECT_EQ(records.starNumber, 3);
    EXPECT_EQ(log.Count("GameWinEvent"), 1);
}

}  // namespace
}  // namespace quillo::test
