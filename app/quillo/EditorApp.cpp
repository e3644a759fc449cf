/*
 * Runs the level editor as its own program mode: it builds a runtime, opens a window and hands
 * control to an editor screen until that screen or the window ends the run. The screen reaches the
 * replay, the solver and the clipboard through a set of callbacks filled in here. Play checks and
 * par searches first write the edited map to a file, since both tools load it by path. Runs with a
 * screenshot or a frame count use a stepped clock and end by themselves.
 */
#include "EditorApp.h"

#include <cstdio>
#include <cstdlib>

#include "economy/ConfigManager.h"
#include "editor/EditorFiles.h"
#include "editor/EditorScreen.h"
#include "editor/MapText.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/app/AppHost.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameSceneSetup.h"
#include "solver/ReplayRun.h"
#include "solver/Solver.h"
#include "ui/SceneMgr.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// A variable that is set but empty counts as missing. Either one is enough, so
// SDL_VIDEODRIVER=offscreen passes without DISPLAY.
bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (display && *display) || (driver && *driver);
}

// The edited map as a file the headless tools can play: the replay and the solver read a map by path.
std::optional<std::string> PlayFile(const std::string& dataDir, const MapInfo& map) {
    // Both hooks write to this one path, so the file stands for the map of the latest call only
    // and must be written anew before each use.
    const std::string folder = editor::EditorFolder(dataDir);
    const platform::WriteOutcome written =
        platform::WriteFileUnder(folder, ".play/map.json", editor::WriteMapText(map));
    if (!written.ok) return std::nullopt;
    return platform::fs::Join(folder, ".play/map.json");
}

// The lambdas hold their own copies of the two folders, because the screen calls them long after
// this function has returned.
editor::EditorHooks Hooks(const std::string& dataDir, const std::string& assetsDir) {
    editor::EditorHooks hooks;
    hooks.replay = [dataDir, assetsDir](const MapInfo& map, std::int32_t railNum,
                                        const std::vector<std::int32_t>& stars,
                                        const std::vector<PlayerAction>& actions) {
        editor::PlayCheck check;
        const auto file = PlayFile(dataDir, map);
        if (!file) {
            check.error = "the map cannot be written for the replay";
            return check;
        }
        ReplayScript script;
        script.source = ReplayScript::Source::Map;
        script.mapFile = *file;
        script.mapPath = "map.json";
        script.railNum = railNum;
        script.starRating = stars;
        script.actions = actions;
        tools::ReplayOptions options;
        options.assetsDir = assetsDir;
        const tools::ReplayResult run = tools::RunReplay(script, options);
        // Without a report there is no outcome to read, so only the error is filled in and the
        // other fields keep their defaults.
        if (!run.report) {
            check.error = run.error;
            return check;
        }
        check.won = run.report->won;
        check.stars = run.report->stars;
        check.piecesUsed = run.report->piecesUsed;
        return check;
    };
    hooks.par = [dataDir, assetsDir](const MapInfo& map, std::int32_t railNum,
                                     const std::vector<std::int32_t>& stars) {
        const auto file = PlayFile(dataDir, map);
        if (!file) return std::string("- (the map cannot be written)");
        tools::SolveProblem problem;
        // The solver gets the map both in memory and as a file; the two must describe the same
        // board.
        problem.map = map;
        problem.mapFile = *file;
        problem.assetsDir = assetsDir;
        problem.budget = railNum;
        problem.starRating = stars;
        problem.findNextWinning = false;
        const tools::SolveResult result = tools::Solve(problem);
        // The error is tested before the result, so a search that failed is not shown as a budget
        // that is too small. Both texts start with "- ", while a par reads "1 piece" or "4
        // pieces".
        if (!result.error.empty()) return "- (" + result.error + ")";
        if (!result.solved) return std::string("- (no win within the budget)");
        return std::to_string(result.minimum) + " piece" + (result.minimum == 1 ? "" : "s");
    };
    return hooks;
}

}  // namespace

int RunEditor(const GameAppOptions& options) {
    // A frame count of 0 also selects the fixed step; only a negative count without a screenshot
    // gives an interactive run.
    const bool fixedStep = !options.screenshot.empty() || options.frames >= 0;
    platform::RuntimeOptions runtimeOptions;
    if (options.dataDir) runtimeOptions.dataDir = *options.dataDir;
    std::unique_ptr<platform::Clock> clock;
    if (fixedStep)
        clock = std::make_unique<platform::ManualClock>(platform::RealClock().UnixMillis());
    else
        clock = std::make_unique<platform::RealClock>();
    GameContext context(std::make_unique<platform::Runtime>(std::move(clock), runtimeOptions));
    platform::Runtime& runtime = context.Runtime();

    // The tables name the shipped levels' budgets and sceneries; the player's records are never opened:
    // test-play keeps its records in memory.
    if (!ConfigManager::Initialize())
        for (const auto& problem : ConfigManager::Problems())
            platform::Log::Error(problem);
    InstallBoardPlay(context);
    GameScope& scope = GameScope::Of(context);
    MemoryPlayerRecords records;
    scope.Services().records = &records;

    auto& ui = platform::ui::UIRoot::Get(runtime.scene());
    if (auto font = platform::ui::TtfFontMetrics::Open(platform::ui::TtfFontMetrics::DefaultFontPath()))
        ui.SetFontMetrics(std::move(font));
    platform::AppHostOptions hostOptions;
    hostOptions.title = "Quillo level editor";
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    // Only a screenshot run may go without a display. A frame count alone still asks for a real
    // window.
    hostOptions.offscreen = !options.screenshot.empty() && !HasDisplay();
    platform::AppHost host(runtime, hostOptions);
    if (!host.Open()) {
        platform::Log::Error("quillo: no window could be opened (set SDL_VIDEODRIVER=offscreen)");
        return 1;
    }
    SceneMgr::SetBasicValues(&ui.sceneObject());

    editor::EditorHooks hooks = Hooks(runtime.resources().dataDir(), runtime.resources().assetsDir());
    // This hook needs the host, so it is added once the window is open and before the hooks are
    // moved into the screen.
    hooks.copyText = [&host](const std::string& text) { host.SetClipboardText(text); };
    editor::EditorScreen screen(scope, runtime.resources().dataDir(), std::move(hooks));
    // The caller must have set options.editor, as it is dereferenced unchecked. A board that
    // cannot be opened returns 2, apart from the 1 for a missing window or an unsaved screenshot.
    if (const auto error = screen.Open(*options.editor)) {
        std::fprintf(stderr, "quillo --editor: %s\n", error->c_str());
        return 2;
    }
    host.onChord = [&](const platform::KeyChord& chord) {
        // F12 is taken here first, so the screen never receives it.
        if (chord.name == "f12") {
            host.SaveScreenshot(runtime.resources().dataDir(), "editor/screenshots/editor.png");
            return true;
        }
        return screen.OnChord(chord);
    };
    host.onRightClick = [&](glm::vec2 position) { screen.OnRightClick(position); };

    if (fixedStep) {
        // Both 0 and an unset count become 3 frames.
        const int frames = options.frames > 0 ? options.frames : 3;
        // The frame is drawn before the update, so what the last update changes is not in the
        // screenshot.
        for (int i = 0; i < frames && host.Frame(true) && !screen.QuitRequested(); ++i)
            screen.Update();
        if (!options.screenshot.empty()) return host.SaveScreenshot(options.screenshot) ? 0 : 1;
        return 0;
    }
    // Quitting is tested before drawing here, so a quit raised in the update ends the loop without
    // another frame.
    while (!screen.QuitRequested() && host.Frame())
        screen.Update();
    return 0;
}

}  // namespace quillo
