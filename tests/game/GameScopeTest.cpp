// The game's single instances keep to the context that built them, also while another context is the
// installed one: each is handed its scope when it is made instead of looking the installed one up.

#include <gtest/gtest.h>

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::test {
namespace {

TEST(GameScope, InstancesKeepToTheContextThatBuiltThem) {
    GameContext first(platform::Runtime::CreateHeadless());
    GameScope& scope = GameScope::Of(first);
    MemoryPlayerRecords records;
    records.bagTrackNumber = 3;
    scope.Services().records = &records;
    GameManager& game = scope.Game();
    GuidanceManager& guidance = GuidanceManager::Install(first);

    // A second context is installed on top; its seams are empty.
    GameContext second(platform::Runtime::CreateHeadless());
    ASSERT_EQ(&GameContext::Current(), &second);
    EXPECT_EQ(&game.Scope().Context(), &first);
    EXPECT_EQ(&game.Services(), &scope.Services());
    EXPECT_EQ(game.PropSupply(), 3) << "the controller read the installed context's records";
    EXPECT_EQ(scope.Services().guidance, &guidance);
    EXPECT_EQ(GameScope::Of(second).Services().guidance, nullptr);
    EXPECT_NE(&GameScope::Of(second).Game(), &game);
}

}  // namespace
}  // namespace quillo::test
