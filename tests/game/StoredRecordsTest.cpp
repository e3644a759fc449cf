// The game controller on the game's own records and level selection: a victory lands in the stored
// player records.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "gameplay/core/StoredGameRecords.h"

namespace quillo::test {
namespace {

// Plays a chapter level with the game's own records and level selection in place of the fixture's,
// then checks what the win left in the user, the bag and the preference store. The constructor
// sets up the database and loads its data before it connects the records to the current context.
// The three levels share one board and differ in the stars they need, which decides what a win
// unlocks.
class StoredRecordsTest : public GameFixture {
protected:
    StoredRecordsTest() {
        DB::Init();
        DataManager::I().LoadData();
        UseStoredGameRecords(GameContext::Current());
        // Three chapter levels on the same board; level 2 needs 50 stars.
        ConfigManager::cfgLevelData() = {Config(7, "Game/Wide", 10)};
        ConfigManager::cfgLevelFixed() = {{1, 7, 1, 0, 1}, {2, 7, 1, 50, 1}, {3, 7, 1, 0, 1}};
    }
};

TEST_F(StoredRecordsTest, AVictoryIsStoredInThePlayerRecords) {
    User& user = DB::User();
    user.SetMaxLv(1);
    DB::Bag().SetTrackNumber(4);
    ASSERT_FALSE(game->InitGame(1, true, false));
    EXPECT_EQ(user.CurLv(), 1);
    EXPECT_EQ(level().TrackNumber(), 10);

    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // The piece laid in this mode is paid for from the bag, which goes from 4 to 3.
    ASSERT_TRUE(PressToolButton(OperatingStatus::UsingProp, *game).applied);
    Drag({{4, 0}});
    game->TrainBoxMove();
    game->Win();

    std::int32_t stars = 0;
    ASSERT_TRUE(user.LevelStars.TryGetValue(1, stars));
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(user.StarNumber(), 3);
    // The win brings 3 stars and level 2 needs 50, so level 2 goes onto the hard list and level 3
    // is opened instead, with an entry of 0 stars.
    EXPECT_EQ(user.MaxLv(), 3);
    ASSERT_EQ(user.HardLevelList.Count(), 1u);
    EXPECT_EQ(user.HardLevelList[0], 2);
    ASSERT_TRUE(user.LevelStars.TryGetValue(3, stars));
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(DB::Bag().TrackNumber(), 3);

    // Reads the store directly, so the test also proves that the value was written there and not
    // just held in the user object.
    const platform::PrefValue* maxLv = PlayerPrefsOperator::Store().Find("User.maxLv");
    ASSERT_NE(maxLv, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*maxLv), 3);
}

}  // namespace
}  // namespace quillo::test
