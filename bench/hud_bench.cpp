// The game screen's HUD: building the screen (HUD, board roots) with the largest shipped level, and
// whether a frame with every HUD element on screen and nothing moving draws anything.
//
//   bench_hud_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/User.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/StoredGameRecords.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameSceneSetup.h"
#include "screens/GameScreens.h"
#include "screens/LevelEntry.h"
#include "ui/SceneMgr.h"
#include "util/GameContext.h"

namespace {

using namespace quillo;

// Serves as the level opened, the player's highest level and the level given stars. The benchmark
// name and the error texts spell out 8 themselves, so they have to change with it.
constexpr int kLargestLevel = 8;

struct Game {
    Game() : context(platform::Runtime::CreateHeadless()) {
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        ConfigManager::Initialize();
        DB::Init();
        UseStoredGameRecords(context);
        GuidanceManager::Install(context);
        InstallBoardPlay(context);
        InstallGameScreens(context);
        // A player far enough on for every HUD element: energy counted, the prop tool, props in the bag.
        DB::User().SetMaxLv(kLargestLevel);
        DB::Bag().SetTrackNumber(3);
        DB::Bag().SetEnergy(5);
        GameScope::Of(context).Services().records->SetLevelStars(true, kLargestLevel, 3);
    }
    GameContext context;
};

// Goes back to the main scene and opens the level anew in each iteration. The manual time covers
// OpenGameScreen alone, and pausing the timer also keeps the teardown out of the reported CPU
// time.
void BM_BuildHudAndLevel8(benchmark::State& state) {
    Game game;
    auto& runtime = game.context.Runtime();
    GameScope& scope = GameScope::Of(game.context);
    platform::ui::UIRoot::Get(runtime.scene()).SetScreenSize({1080.0f, 1920.0f});
    for (auto _ : state) {
        state.PauseTiming();
        SceneMgr::LoadScene(kMainScene);
        runtime.RunFrames(15);  // the old screen is gone
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // A result that tests true is a failure, so the body is the error path.
        if (OpenGameScreen(scope, {kLargestLevel, true})) {
            state.SkipWithError("level 8 does not load");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_BuildHudAndLevel8)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Lays a few pieces, lets the screen settle and then counts how many frames still draw. The time
// reported is that of the whole frame lambda, Step included.
void BM_StillHudFrame(benchmark::State& state) {
    Game game;
    auto& runtime = game.context.Runtime();
    GameScope& scope = GameScope::Of(game.context);
    auto target = platform::RenderTarget::CreateSurface(540, 960);
    if (!target) {
        state.SkipWithError("no render target");
        return;
    }
    auto& ui = platform::ui::UIRoot::Get(runtime.scene());
    // Set from the target before the screen opens, so the layout is made for the size that is
    // drawn.
    ui.SetScreenSize(target->size());
    if (OpenGameScreen(scope, {kLargestLevel, true})) {
        state.SkipWithError("level 8 does not load");
        return;
    }
    platform::SceneRenderer sceneRenderer;
    platform::UIRenderer uiRenderer;
    uiRenderer.SetAssetsDir(runtime.resources().assetsDir());
    // Runs one frame and tells whether it was drawn; false means neither renderer had anything to
    // draw.
    auto frame = [&]() {
        runtime.Step();
        const glm::vec2 size = target->size();
        platform::Camera* camera = platform::Camera::Main(runtime.scene());
        const bool scene = sceneRenderer.Prepare(runtime.scene(), camera, runtime.renderSettings(), size);
        // Both Prepare calls are made before their results are combined. Joined in one ||
        // expression, the HUD's would be skipped whenever the scene's returned true.
        const bool hud = uiRenderer.Prepare(ui, size);
        if (!scene && !hud) return false;
        // One changed layer is enough to draw both, the scene first and the HUD over it.
        sceneRenderer.Draw(*target);
        uiRenderer.Draw(*target);
        target->Present();
        return true;
    };
    // A few pieces from the supply and the budget (the star bar part-filled), then let it settle.
    GameManager& manager = scope.Game();
    // The mode in force decides how a Lay is carried out, so the order of these commands matters:
    // the first piece is laid under UsingProp, the other two under Laying.
    manager.Execute(BoardCommand::Mode(OperatingStatus::UsingProp));
    manager.Execute(BoardCommand::Lay({0, 7}, TrackType::VerticalTrack));
    manager.Execute(BoardCommand::Mode(OperatingStatus::Laying));
    manager.Execute(BoardCommand::Lay({7, 7}, TrackType::VerticalTrack));
    manager.Execute(BoardCommand::Lay({7, 0}, TrackType::VerticalTrack));
    // The results are dropped, so frames drawn while the new pieces settle do not count as still
    // frames.
    for (int i = 0; i < 120; ++i)
        frame();
    int drawn = 0, frames = 0;
    for (auto _ : state) {
        drawn += frame();
        ++frames;
    }
    // The share of timed frames that were drawn: 0 when none was, 0.01 for 3 out of 300.
    state.counters["still_frames_drawn"] = frames > 0 ? static_cast<double>(drawn) / frames : 0.0;
}
BENCHMARK(BM_StillHudFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
