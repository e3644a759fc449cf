// The chapter list: its first fill (the panel made, its chapters listed, the pages in view built and
// their level buttons filled) with the shipped tables, and one frame of a drag across the pages.
//
//   bench_chapters_bench

#include <benchmark/benchmark.h>

#include <chrono>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "economy/ConstManager.h"
#include "economy/DB.h"
#include "economy/User.h"
#include "gameplay/core/StoredGameRecords.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "progression/LevelChapterManger.h"
#include "screens/GameScreens.h"
#include "screens/LevelEntry.h"
#include "screens/MainPanels.h"
#include "screens/chapters/LevelChapterItem.h"
#include "screens/chapters/LevelChapterPanelView.h"
#include "screens/chapters/LevelItem.h"
#include "screens/chapters/MainScreenPanels.h"
#include "ui/SceneMgr.h"
#include "util/GameContext.h"

namespace {

using namespace quillo;
using Clock = std::chrono::steady_clock;

// Sets up a headless main screen for a player at level 25. The in-memory preferences are put in
// place before DB::Init, so the benchmark works on its own store. The unlock limit, the player's
// level and the screen size are set before LoadScene, so the main scene opens with them.
struct Game {
    Game() : context(platform::Runtime::CreateHeadless()) {
        PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
        ConfigManager::Initialize();
        DB::Init();
        UseStoredGameRecords(context);
        GuidanceManager::Install(context);
        InstallGameScreens(context);
        InstallMainScreenPanels(context, nullptr);
        // 6 fixed chapters and 1 endless chapter ahead: 7 pages.
        ConstManager::Instance().EndlessChapterUnlockShowUpLimit = 1;
        DB::User().SetMaxLv(25);
        ui().SetScreenSize({1080.0f, 1920.0f});
        SceneMgr::LoadScene(kMainScene);
        // Untimed frames, so the main screen's own start is over before a panel is made and
        // measured.
        runtime().RunFrames(20);
    }
    platform::Runtime& runtime() { return context.Runtime(); }
    platform::ui::UIRoot& ui() { return platform::ui::UIRoot::Get(runtime().scene()); }
    // Makes a new panel per call under the current scene, which the constructor has loaded. The
    // caller removes it if it makes more than one.
    platform::SceneObject* MakePanel() {
        return runtime().resources().Instantiate(MainPanelPath(kLevelChapterPanel), runtime().scene(),
                                                 SceneMgr::GetCurScene());
    }
    GameContext context;
};

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void BM_FirstFillOfSevenPages(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        // Every frame from the panel's creation to its pages' filled level buttons (the waits between
        // are idle frames of the main screen).
        const auto t0 = Clock::now();
        platform::SceneObject* panel = game.MakePanel();
        // The 5.0 / 60.0 adds about 0.083 s, five frames at 60 a second, past the two delays, so
        // the fill that falls due when they end is still inside the timed stretch.
        game.runtime().RunFor(LevelChapterPanelView::kShowDelay + LevelChapterItem::kFillDelay + 5.0 / 60.0);
        state.SetIterationTime(Seconds(t0));
        // Seven is the six fixed chapters plus the endless one let in by the constructor. With
        // another count the time would describe a different list.
        if (!panel || LevelChapterManger::Instance().DicLevelChapterInfos().size() != 7) {
            state.SkipWithError("the chapter list does not hold 7 pages");
            return;
        }
        if (panel->GetComponentsInChildren<LevelItem>().size() < 10) {
            state.SkipWithError("the page in view has no level buttons");
            return;
        }
        // Removed outside the timed stretch. A panel left behind would be stepped along with the
        // next one and inflate its time.
        game.runtime().scene().DestroyImmediate(panel);
    }
}
BENCHMARK(BM_FirstFillOfSevenPages)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Presses at the list's centre, moves the pointer once per frame and times that frame's Step
// alone, then releases.
void BM_DragFrame(benchmark::State& state) {
    Game game;
    platform::SceneObject* panel = game.MakePanel();
    game.runtime().RunFor(0.5);
    auto* list = panel->GetComponent<LevelChapterPanelView>()->chaptersScroll.Get();
    state.counters["views"] = static_cast<double>(panel->GetComponentsInChildren<LevelItem>(true).size());
    const platform::ui::Rect rect =
        list->sceneObject().GetComponent<platform::ui::RectTransform>()->ScreenRect();
    const glm::vec2 start = rect.center();
    auto& pointer = game.ui().pointer();
    pointer.Post(start, true);
    // The press gets a frame of its own, so the list sees it at the start point before the first
    // movement.
    game.runtime().Step();
    float x = 0.0f;
    float step = -12.0f;
    for (auto _ : state) {
        // Back and forth across two pages, so the drag keeps bringing pages into view.
        x += step;
        // Turns after passing a limit. With a list 1080 wide the limit is -1620: x reaches -1632,
        // the step becomes +12, and the next x of -1620 no longer counts as past it, so the
        // direction does not flip twice.
        if (x < -rect.width * 1.5f || x > 0.0f) step = -step;
        pointer.Post(start + glm::vec2(x, 0.0f), true);
        const auto t0 = Clock::now();
        game.runtime().Step();
        state.SetIterationTime(Seconds(t0));
    }
    pointer.Post(start + glm::vec2(x, 0.0f), false);
    game.runtime().Step();
    // Read after the drag, whereas "views" was counted before it.
    state.counters["pages_made"] = list->createdViewCount();
}
BENCHMARK(BM_DragFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
