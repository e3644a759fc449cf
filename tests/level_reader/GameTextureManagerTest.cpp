// The train show that dresses a level.

#include <gtest/gtest.h>

#include "gameplay/core/GameTextureManager.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// Four entries, so the cycle below repeats every four levels.
const std::vector<std::int32_t> kEndless{1, 2, 3, 4};

// The last number of a row is the train show id: level 3 uses the third row and gets 4.
std::vector<cfgLevelFixed> FixedRows() {
    return {{1, 10, 1, 0, 3}, {2, 11, 1, 0, 2}, {3, 12, 2, 0, 4}};
}

TEST(TrainShowChoice, FixedLevelsUseTheirRowsResourcesId) {
    const auto fixed = FixedRows();
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(1, true, fixed, kEndless), 3);
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(3, true, fixed, kEndless), 4);
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(4, true, fixed, kEndless), std::nullopt);
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(0, true, fixed, kEndless), std::nullopt);
}

TEST(TrainShowChoice, EndlessLevelsCycleThroughTheList) {
    // The position is (level - 1) % 4. Level 5 gives 0 and so id 1. Level 2147483647 gives
    // 2147483646 % 4 = 2 and so id 3, at the top of the int range.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4},
                                         {5, 1}, {8, 4}, {9, 1}, {2147483647, 3}};
    for (auto [level, id] : cases)
        EXPECT_EQ(GameTextureManager::ChooseTrainShowId(level, false, {}, kEndless), id) << level;
    // Levels start at 1. Zero, negative levels and an empty list give no id instead of an index
    // outside the list.
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(0, false, {}, kEndless), std::nullopt);
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(-3, false, {}, kEndless), std::nullopt);
    EXPECT_EQ(GameTextureManager::ChooseTrainShowId(2, false, {}, {}), std::nullopt);
}

TEST(TrainShowChoice, TheHeldIdPicksTheRowUntilTheNextLevel) {
    GameContext context(platform::Runtime::CreateHeadless());
    std::vector<cfgTrainShow> shows(4);
    for (int i = 0; i < 4; ++i)
        shows[i].Id = i + 1, shows[i].MapScene = "Scene" + std::to_string(i + 1);

    auto& manager = GameContext::Current().Get<GameTextureManager>();
    // Nothing is held before the first update, so there is no row to return.
    EXPECT_EQ(manager.GetTrainShowInfoInGame(shows), nullptr);
    ASSERT_TRUE(manager.UpdateTextrueId(2, true, FixedRows(), kEndless));
    ASSERT_NE(manager.GetTrainShowInfoInGame(shows), nullptr);
    EXPECT_EQ(manager.GetTrainShowInfoInGame(shows)->MapScene, "Scene2");
    // Level 7 is endless here: 6 % 4 = 2 picks id 3.
    ASSERT_TRUE(manager.UpdateTextrueId(7, false, FixedRows(), kEndless));
    EXPECT_EQ(manager.GetTrainShowInfoInGame(shows)->MapScene, "Scene3");

    // A level without a train show leaves none held rather than the previous one.
    EXPECT_FALSE(manager.UpdateTextrueId(9, true, FixedRows(), kEndless));
    // Zero means that no id is held, so it must not be used as the Id of a row.
    EXPECT_EQ(manager.TextureId(), 0);
    EXPECT_EQ(manager.GetTrainShowInfoInGame(shows), nullptr);
    EXPECT_EQ(GameTextureManager::GetTrainShowById(5, shows), nullptr);
}

}  // namespace
}  // namespace quillo
