// The run speed takes several fixed steps per drawn frame and never a larger step, so every shipped
// configuration, played with its reference solution, ends the same at 1x, 2x and 4x: the same cars in
// the same cells, the same pieces, stars and counters. Only the moment the end is seen may differ, by
// less than one drawn frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/ConfigManager.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "solver/ReplayRun.h"
#include "util/GameContext.h"

namespace quillo::test {
namespace {

std::vector<cfgLevelData> ShippedConfigurations(std::vector<cfgLevelFixed>& fixed) {
    platform::RuntimeOptions options;
    options.assetsDir = platform::Resources::DefaultAssetsDir();
    GameContext context(platform::Runtime::CreateHeadless(options));
    context.Runtime().log().SetConsole(false);
    EXPECT_TRUE(ConfigManager::Initialize());
    fixed = ConfigManager::cfgLevelFixed();
    return ConfigManager::cfgLevelData();
}

TEST(RunSpeed, EveryShippedConfigurationEndsTheSameAtEverySpeed) {
    std::vector<cfgLevelFixed> fixed;
    const std::vector<cfgLevelData> configurations = ShippedConfigurations(fixed);
    ASSERT_FALSE(configurations.empty());
    const std::string assets = platform::Resources::DefaultAssetsDir();
    for (const cfgLevelData& config : configurations) {
        SCOPED_TRACE(std::to_string(config.Id) + " " + config.LevelShape);
        const ScriptResult script =
            ReadReplayScript(platform::fs::Join(assets, "Solutions/" + config.LevelShape + ".json"));
        ASSERT_TRUE(script.script) << script.error;
        tools::ReplayOptions options;
        options.assetsDir = assets;
        options.configuration = config;
        options.configurationIsFixed = false;
        for (const cfgLevelFixed& row : fixed)
            options.configurationIsFixed |= row.LevelId == config.Id;

        std::string normal;
        double normalSeconds = 0.0;
        for (const int speed : {1, 2, 4}) {
            options.stepsPerFrame = speed;
            const tools::ReplayResult run = tools::RunReplay(*script.script, options);
            ASSERT_TRUE(run.report) << run.error;
            tools::ReplayReport report = *run.report;
            EXPECT_TRUE(report.won) << "at " << speed << "x";
            const double seconds = report.seconds;
            report.seconds = 0.0;
            const std::string end = tools::ReportJson(report);
            if (speed == 1) {
                normal = end;
                normalSeconds = seconds;
                continue;
            }
            EXPECT_EQ(end, normal) << "at " << speed << "x";
            EXPECT_GE(seconds, normalSeconds - 1e-9) << "at " << speed << "x";
            EXPECT_LT(seconds, normalSeconds + speed * platform::Runtime::kFixedStep)
                << "at " << speed << "x";
        }
    }
}

}  // namespace
}  // namespace quillo::test
