// Render time of one frame of the largest shipped level, at the default window size and at the
// reference resolution: with SDL's software renderer drawing onto a surface (no video driver at all),
// and with the default renderer in a window (run under Xvfb; with Mesa's llvmpipe set LP_NUM_THREADS=2
// to stand for a two-core machine). Each benchmark reports the median and the 95th percentile of the
// frame time with the cars moving, how many of the still frames needed drawing at all, and over the
// moving frames the share of the screen copied from the cached layer and how often that layer was
// drawn again.
//
//   bench_render_bench                               software renderer on a surface
//   xvfb-run -a -s "-screen 0 1200x2000x24" env LP_NUM_THREADS=2 bench_render_bench   adds the window runs

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/StoredGameRecords.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameComposite.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/UIRoot.h"
#include "progression/LevelManager.h"
#include "screens/GameSceneSetup.h"
#include "util/GameContext.h"

namespace {

using namespace quillo;

constexpr int kLargestLevel = 30;  // an 8 x 8 board, the largest of the fixed levels

struct Scene {
    Scene(int width, int height, bool window) : context(platform::Runtime::CreateHeadless()) {
        auto& runtime = context.Runtime();
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        ConfigManager::Initialize();
        UseStoredGameRecords(context);  // on the in-memory store: nothing is kept
        InstallBoardPlay(context);
        target = window ? platform::RenderTarget::OpenWindow("bench", width, height)
                        : platform::RenderTarget::CreateSurface(width, height);
        if (!target) return;
        auto& ui = platform::ui::UIRoot::Get(runtime.scene());
        ui.SetScreenSize(target->size());
        roots = CreateGameSceneRoots(runtime.scene());
        camera = &GameCamera(runtime.scene());
        GameManager& game = GameScope::Current().Game();
        game.Init(roots);
        if (game.InitGame(kLargestLevel, true, false)) return;
        FrameBoard(*camera, roots, *game.Level(), target->size());
        ready = true;
    }

    // Lays the reference solution and starts the run.
    void Start() {
        auto config = LevelManager::Instance().GetLevelInfo(kLargestLevel, true);
        auto script = ReadReplayScript(context.Runtime().resources().assetsDir() + "/Solutions/" +
                                       config->LevelShape + ".json");
        GameManager& game = GameScope::Current().Game();
        BoardGesture gesture(&game);
        for (const auto& action : script.script->actions)
            ApplyPlayerAction(action, gesture, game);
    }

    // One frame as the app draws it; true when anything was drawn.
    bool Frame() {
        const bool drawn = DrawFrame();
        if (drawn) {
            const auto& stats = sceneRenderer.stats();
            const glm::vec2 size = target->size();
            copiedShare += static_cast<double>(stats.layerPixelsCopied) / (size.x * size.y);
            rebuilds += stats.staticRebuilt ? 1 : 0;
            ++drawnFrames;
        }
        return drawn;
    }

    bool DrawFrame() {
        auto& runtime = context.Runtime();
        runtime.Step();
        const glm::vec2 size = target->size();
        const bool scene = sceneRenderer.Prepare(runtime.scene(), camera, runtime.renderSettings(), size);
        const bool ui = uiRenderer.Prepare(platform::ui::UIRoot::Get(runtime.scene()), size);
        composite.NoteFrame(ui);
        if (!scene && !ui) return false;
        if (!composite.Draw(*target, sceneRenderer, uiRenderer)) {
            sceneRenderer.Draw(*target);
            uiRenderer.Draw(*target);
        }
        target->Present();
        if (target->isWindow()) {
            // The driver may queue the work; reading a pixel back waits for it.
            uint32_t pixel;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(target->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
        return true;
    }

    GameContext context;
    std::unique_ptr<platform::RenderTarget> target;
    GameRoots roots;
    platform::Camera* camera = nullptr;
    platform::SceneRenderer sceneRenderer;
    platform::UIRenderer uiRenderer;
    platform::FrameComposite composite;
    bool ready = false;
    // Over the frames drawn: the share of the screen copied from the cached layer, and its rebuilds.
    double copiedShare = 0.0;
    int rebuilds = 0;
    int drawnFrames = 0;
};

void Report(benchmark::State& state, std::vector<double> ms, int stillDrawn, int stillFrames,
            const Scene& scene) {
    state.counters["layer_copied"] = scene.drawnFrames > 0 ? scene.copiedShare / scene.drawnFrames : 0.0;
    state.counters["layer_rebuilds"] = scene.rebuilds;
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["still_frames_drawn"] =
        stillFrames > 0 ? static_cast<double>(stillDrawn) / stillFrames : 0.0;
}

void RunFrames(benchmark::State& state, bool window) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window renderer");
        return;
    }
    Scene scene(width, height, window);
    if (!scene.ready) {
        state.SkipWithError("the level did not load or no render target");
        return;
    }
    // Let the board settle into the cached layer (and the pieces' load sparkle end), then count how
    // many still frames draw.
    int stillDrawn = 0;
    const int stillFrames = 120;
    for (int i = 0; i < 90; ++i)
        scene.Frame();
    for (int i = 0; i < stillFrames; ++i)
        stillDrawn += scene.Frame();
    scene.Start();
    scene.copiedShare = 0.0;
    scene.rebuilds = scene.drawnFrames = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Frame();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000.0);
    }
    Report(state, std::move(ms), stillDrawn, stillFrames, scene);
}

void BM_SoftwareSurface(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_Window(benchmark::State& state) {
    RunFrames(state, true);
}

// 300 frames: five seconds of the run with the cars moving.
BENCHMARK(BM_SoftwareSurface)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
