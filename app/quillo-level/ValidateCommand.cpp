// quillo-level validate: every level configuration replayed with its reference solution.

#include <cstdio>
#include <string>
#include <vector>

#include "ReplayCommand.h"
#include "economy/ConfigManager.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "solver/ReplayRun.h"
#include "util/GameContext.h"

namespace quillo::tools {

namespace {

// Copies of the table rows that outlive the game context they were loaded in. A non-empty problem
// means that loading failed and both lists are empty.
struct Tables {
    std::vector<cfgLevelData> configurations;
    std::vector<cfgLevelFixed> fixed;
    std::string problem;
};

// The headless game context lives only as long as this call, so whatever the caller needs from the
// tables has to be copied into the result.
Tables LoadTables(const std::string& assetsDir) {
    Tables tables;
    platform::RuntimeOptions options;
    options.assetsDir = assetsDir;
    GameContext context(platform::Runtime::CreateHeadless(options));
    // Console logging is off just for the load and comes back on before either return; a failure
    // reaches the user through the problem text instead.
    context.Runtime().log().SetConsole(false);
    const bool loaded = ConfigManager::Initialize();
    context.Runtime().log().SetConsole(true);
    if (!loaded) {
        // Only the first recorded problem is passed on. The fixed text covers a failed load that
        // recorded none, since the caller recognises failure by a non-empty problem.
        tables.problem = ConfigManager::Problems().empty() ? "the configuration tables do not load"
                                                           : ConfigManager::Problems().front();
        return tables;
    }
    tables.configurations = ConfigManager::cfgLevelData();
    tables.fixed = ConfigManager::cfgLevelFixed();
    return tables;
}

// "fixed 3" for the configuration of a chapter level, else its pool.
std::string LevelLabel(const cfgLevelData& config, const std::vector<cfgLevelFixed>& fixed, bool& isFixed) {
    // The first fixed row that names the configuration gives the label, even when several do.
    // isFixed is set on both ways out, so its value on entry does not matter.
    for (const cfgLevelFixed& row : fixed) {
        if (row.LevelId == config.Id) {
            isFixed = true;
            return "fixed " + std::to_string(row.LevelNum);
        }
    }
    isFixed = false;
    return "pool " + std::to_string(config.Pools);
}

}  // namespace

// Returns 2 when the arguments, the folder or the tables are unusable, 1 when at least one
// configuration fails, and 0 otherwise. args[0] is the command's own name, so a given folder is
// args[1].
int ValidateCommand(const std::vector<std::string_view>& args) {
    if (args.size() > 2) {
        std::fprintf(stderr, "quillo-level validate: extra arguments\n");
        return 2;
    }
    const std::string assets =
        args.size() == 2 ? std::string(args[1]) : platform::Resources::DefaultAssetsDir();
    if (!platform::fs::IsDirectory(assets)) {
        std::fprintf(stderr, "quillo-level validate: assets folder \"%s\" does not exist\n", assets.c_str());
        return 2;
    }
    // Started before the tables load, so the total in the last line includes loading as well as
    // the replays.
    platform::RealClock wall;
    const Tables tables = LoadTables(assets);
    if (!tables.problem.empty()) {
        std::fprintf(stderr, "quillo-level validate: %s\n", tables.problem.c_str());
        return 2;
    }

    // The column widths match those of the row format at the end of the loop; change both
    // together.
    std::printf("%-6s %-10s %-20s %6s %5s %8s %8s  %s\n", "Id", "level", "shape", "pieces", "stars",
                "seconds", "wall ms", "result");
    int failed = 0;
    for (const cfgLevelData& config : tables.configurations) {
        bool isFixed = true;
        const std::string label = LevelLabel(config, tables.fixed, isFixed);
        // The file is found by shape, so configurations that share a shape share one solution, yet
        // each replays it under its own settings.
        const std::string solution = platform::fs::Join(assets, "Solutions/" + config.LevelShape + ".json");
        std::string result;
        // These columns keep their dash unless a replay gets as far as a report, so a missing or
        // unreadable solution still prints a full row.
        std::string pieces = "-", stars = "-", seconds = "-", millis = "-";
        if (!platform::fs::Exists(solution)) {
            result = "FAIL: no solution " + solution;
        } else {
            const ScriptResult script = ReadReplayScript(solution);
            if (!script.script) {
                result = "FAIL: " + script.error;
            } else {
                ReplayOptions options;
                options.assetsDir = assets;
                // The replay is given the row from the loop, and whether it is a fixed level,
                // rather than having to pick a configuration by shape.
                options.configuration = config;
                options.configurationIsFixed = isFixed;
                const ReplayResult run = RunReplay(*script.script, options);
                if (!run.report) {
                    result = "FAIL: " + run.error;
                } else {
                    const ReplayReport& report = *run.report;
                    char buffer[32];
                    pieces = std::to_string(report.piecesUsed);
                    stars = std::to_string(report.stars);
                    std::snprintf(buffer, sizeof buffer, "%.3f", report.seconds);
                    seconds = buffer;
                    std::snprintf(buffer, sizeof buffer, "%.1f", report.wallMilliseconds);
                    millis = buffer;
                    // The verdicts are tried in order and the first that applies is reported: not
                    // won, then too few stars, then a piece count that differs from the recorded
                    // one.
                    if (!report.won) {
                        result = "FAIL: not won";
                        for (const ReplayCar& car : report.cars) {
                            // Lists only the cars that did not reach the Achieve state, with the
                            // state and cell each ended in, to show where the run broke down.
                            if (car.state != TrainBoxState::Achieve)
                                result += "; car " + std::to_string(car.number) + " " +
                                          TrainBoxStateName(car.state) + " at (" +
                                          std::to_string(car.cell.x) + ", " + std::to_string(car.cell.y) +
                                          ")";
                        }
                        for (const std::string& refusal : report.refused)
                            result += "; refused " + refusal;
                    } else if (report.stars < 3) {
                        // The limit for three stars is the third StarRating entry: with 9, 7, 5
                        // the message names 5. The size test keeps a shorter list from being read
                        // past its end and prints 0 instead.
                        result = "FAIL: " + std::to_string(report.stars) + " stars (" +
                                 std::to_string(report.piecesUsed) + " pieces, three stars need at most " +
                                 std::to_string(config.StarRating.size() >= 3 ? config.StarRating[2] : 0) +
                                 ")";
                    } else if (script.script->piecesUsed && *script.script->piecesUsed != report.piecesUsed) {
                        // The level check trusts the recorded count; it must be what the solution lays.
                        result = "FAIL: " + std::to_string(report.piecesUsed) +
                                 " pieces in use, the solution records " +
                                 std::to_string(*script.script->piecesUsed);
                    } else {
                        // Also reached when the solution records no piece count, as there is then
                        // nothing to compare.
                        result = "ok";
                    }
                }
            }
        }
        // The result text doubles as the verdict: anything other than exactly "ok" counts as a
        // failure and leads to exit status 1.
        if (result != "ok") ++failed;
        std::printf("%-6d %-10s %-20s %6s %5s %8s %8s  %s\n", config.Id, label.c_str(),
                    config.LevelShape.c_str(), pieces.c_str(), stars.c_str(), seconds.c_str(), millis.c_str(),
                    result.c_str());
    }
    std::printf("%zu configurations, %d failed, %.0f ms\n", tables.configurations.size(), failed,
                wall.RealtimeSinceStartup() * 1000.0);
    return failed == 0 ? 0 : 1;
}

}  // namespace quillo::tools
