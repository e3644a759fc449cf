// The level tables shipped with the game give every level a configuration.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/RecordsFixture.h"
#include "platform/Resources.h"
#include "progression/LevelManager.h"

namespace quillo::test {
namespace {

class ShippedTablesTest : public RecordsFixture {
protected:
    void SetUp() override {
        platform::Resources shipped(QUILLO_ASSETS_DIR, data.path(), "1.0.0");
        // The lambda holds its own copy of the resources, because the local object ends with SetUp
        // while the text source stays in use. It has to be set before Initialize, which loads the
        // tables through it.
        ConfigManager::SetTextSource(
            [shipped](std::string_view path) { return shipped.LoadBuiltinText(path); });
        ASSERT_TRUE(ConfigManager::Initialize());
        // Without fixed levels the first loop below would run zero times and pass without checking
        // a thing.
        ASSERT_GT(LevelManager::FixedLevelCount(), 0);
    }
};

TEST_F(ShippedTablesTest, EveryFixedLevelAndTheFirstThousandEndlessLevelsHaveAConfiguration) {
    LevelManager& levels = LevelManager::Instance();
    for (std::int32_t level = 1; level <= LevelManager::FixedLevelCount(); ++level) {
        SCOPED_TRACE("fixed " + std::to_string(level));
        EXPECT_TRUE(levels.GetLevelInfo(level, true));
    }
    std::set<std::int32_t> endlessIds;
    for (std::int32_t level = 1; level <= 1000; ++level) {
        SCOPED_TRACE("endless " + std::to_string(level));
        const std::optional<cfgLevelData> config = levels.GetLevelInfo(level, false);
        // Stops the test here, since the next step reads the Id from the configuration.
        ASSERT_TRUE(config);
        // A set keeps distinct Ids, so its size shows whether different levels get different
        // boards.
        endlessIds.insert(config->Id);
        EXPECT_GE(levels.GetUnlockStarNumberInEndlessLevel(level), 0);
    }
    EXPECT_GT(endlessIds.size(), 1u);  // the draw varies
}

}  // namespace
}  // namespace quillo::test
