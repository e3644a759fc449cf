#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "Autoplay.h"
#include "EditorApp.h"
#include "GameAudio.h"
#include "StoreNotices.h"
#include "WebBridge.h"
#include "datacenter/AppUtil.h"
#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/Settings.h"
#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/StoredGameRecords.h"
#include "gameplay/input/MouseTouchListening.h"
#include "gameplay/input/PlayerAction.h"
#include "gameplay/input/ReplayScript.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "gameplay/view/CameraMgr.h"
#include "gameplay/view/FogMgr.h"
#include "gm/GMPanel.h"
#include "l10n/LanguageManager.h"
#include "l10n/TextFormat.h"
#include "net/UpdateRun.h"
#include "net/UpdateSettings.h"
#include "offers/OfferSeams.h"
#include "platform/Browser.h"
#include "platform/DataFolderLock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/app/AppHost.h"
#include "platform/render/Camera.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "progression/LevelChapterManger.h"
#include "progression/LevelManager.h"
#include "screens/ApplicationSetting.h"
#include "screens/GameSceneSetup.h"
#include "screens/GameScreens.h"
#include "screens/LoadingEntry.h"
#include "screens/LoadingPlan.h"
#include "screens/LoadingScene.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/chapters/MainScreenPanels.h"
#include "screens/shared/SharedLevelsDialog.h"
#include "script/ScriptPlayer.h"
#include "services/AdManager.h"
#include "services/AppLifecycle.h"
#include "services/LogEvent.h"
#include "services/LogEventLogin.h"
#include "services/NotificationMessageManager.h"
#include "solver/HintRunner.h"
#include "solver/SharedLevels.h"
#include "ui/BlackCutDialog.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"
#include "ui/UIMgr.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"
#include "util/GameRandom.h"
#include "util/NativePlatformMgr.h"

namespace quillo {
namespace {

using platform::HostKey;
using platform::Log;

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (display && *display) || (wayland && *wayland) || (driver && *driver);
}

bool AnyCarMoving(const Level& level) {
    for (const auto& car : level.TrainBoxs())
        if (car && car->TrainBoxState == TrainBoxState::Moving) return true;
    return false;
}

std::string TimeStampText() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The reference solution of the level being played, as actions.
std::optional<std::vector<PlayerAction>> LoadSolution(platform::Runtime& runtime, int level) {
    const std::optional<cfgLevelData> config = LevelManager::Instance().GetLevelInfo(level, true);
    if (!config) {
        Log::Error("autoplay: level " + std::to_string(level) + " has no configuration");
        return std::nullopt;
    }
    const std::string path = runtime.resources().assetsDir() + "/Solutions/" + config->LevelShape + ".json";
    ScriptResult result = ReadReplayScript(path);
    if (!result.script) {
        Log::Error("autoplay: " + result.error);
        return std::nullopt;
    }
    return result.script->actions;
}

// Where start-up stands: the loading screen hands over to the main screen, which may go straight on
// into a level behind the fade.
struct StartupState {
    bool mainShown = false;
    bool badLevel = false;  // the level asked for is not in the tables
    // Start-up is over once the main screen is there and no fade covers it or the level it went into.
    bool Settled() const { return mainShown && BlackCutDialog::I() == nullptr; }
};

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The loading screen's steps as this program runs them: the tables and the adverts, the player's data,
// the daily login; the remote configuration check when an update base is set; then the main screen and
// what follows it (the gift, the first level or the level asked for).
void PlanLoading(GameContext& context, UpdateVersion& update, const platform::RealClock& realClock,
                 StartupState& state, std::optional<LevelChoice> requested) {
    LoadingPlan& plan = context.Get<LoadingPlan>();
    plan.initRecords = [] { DB::Init(); };
    plan.startSteps = {
        [&context] {
            if (!ConfigManager::Initialize()) {
                for (const auto& problem : ConfigManager::Problems())
                    Log::Error(problem);
            }
            InstallAdvertising(context);
        },
        [] {},  // the platform SDKs: nothing to start on the desktop
    };
    plan.loadData = [] { DataManager::I().LoadData(); };
    plan.endSteps = {
        [&context] {
            InstallAudio(context);
            // The fixed chapters, built once the tables are there; the endless pages follow the player.
            LevelChapterManger::Instance().InitData();
        },
        // The start's bookkeeping (the daily login) and its analytics events.
        [] {
            LogEventLogin::Init();
            LogEvent::Instance().FirstLogin();
        },
    };
    plan.realClock = &realClock;
    if (!UpdateSettings::Current().base.empty()) {
        auto started = std::make_shared<double>(0.0);
        plan.checkVersion = [&update, &realClock, started](std::function<void()> finish) {
            *started = realClock.RealtimeSinceStartup();
            update.func_finish = [&realClock, started, finish] {
                Log::Info("start-up: the update ended after " +
                          SecondsText(realClock.RealtimeSinceStartup() - *started) + " s; loading");
                finish();
            };
            update.CheckVersion();
        };
        // What the update delivers after this counts from the next start.
        plan.abandonCheck = [&update, &realClock, started] {
            update.func_finish = nullptr;
            Log::Info("start-up: loading after " + SecondsText(realClock.RealtimeSinceStartup() - *started) +
                      " s; the update goes on in the background");
        };
    }
    GameScope* scope = &GameScope::Of(context);
    plan.loaded = [scope, &state, requested] {
        SceneMgr::LoadScene(kMainScene, [scope, &state, requested] {
            OnMainSceneShown(*scope, requested);
            state.mainShown = true;
        });
    };
}

// Frames at 60 a second until start-up has settled or the window closed; false when it closed. Logs
// when the first loading frame was drawn, when the main screen was ready and when the level it went
// into was, each as wall-clock milliseconds and seconds since the game began, with the longest frame of
// work (update and drawing, without the wait between frames) of the loading and of the way in.
bool RunStartup(platform::AppHost& host, const StartupState& state, bool fixedStep,
                std::chrono::steady_clock::time_point began) {
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(platform::Runtime::kFixedStep));
    const auto since = [began](clock::time_point t) {
        return std::chrono::duration<double>(t - began).count();
    };
    const auto mark = [&](const char* what, clock::time_point t, int frames, double longest, int at) {
        Log::Info(std::string("start-up: ") + what + " at " +
                  std::to_string(platform::RealClock().UnixMillis()) + " ms (" + SecondsText(since(t)) +
                  " s in), " + std::to_string(frames) + " frames, the longest " +
                  SecondsText(longest * 1000.0) + " ms of work (frame " + std::to_string(at) + ")");
    };
    int frames = 0;
    int loadingFrames = 0;
    double longestLoading = 0.0;
    double longestEntry = 0.0;
    int longestLoadingAt = 0;
    int longestEntryAt = 0;
    bool mainLogged = false;
    auto next = clock::now();
    while (!state.Settled()) {
        const auto start = clock::now();
        if (!host.Frame(fixedStep)) return false;
        const auto end = clock::now();
        const double work = std::chrono::duration<double>(end - start).count();
        ++frames;
        if (!mainLogged) {
            if (work > longestLoading) {
                longestLoading = work;
                longestLoadingAt = frames;
            }
            if (frames == 1) mark("the first loading frame", end, frames, longestLoading, longestLoadingAt);
            if (state.mainShown) {
                mark("the main screen ready", end, frames, longestLoading, longestLoadingAt);
                mainLogged = true;
                loadingFrames = frames;
            }
        } else if (work > longestEntry) {
            longestEntry = work;
            longestEntryAt = frames - loadingFrames;
        }
        if (fixedStep) continue;
        next += step;
        const auto now = clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
    if (frames > loadingFrames && mainLogged)
        mark("the level in play", clock::now(), frames - loadingFrames, longestEntry, longestEntryAt);
    return true;
}

// A second game on a data folder in use: the player is told in a tip (and on standard error) and the
// game ends without touching the folder. Interactive runs wait for the tip's button or the window to
// close; scripted runs show it for a few frames.
int RefuseSecondGame(platform::Runtime& runtime, const GameAppOptions& options) {
    std::fprintf(stderr, "quillo: %s (%s)\n", kAlreadyRunningText, runtime.resources().dataDir().c_str());
    Log::Error(kAlreadyRunningText);
    platform::AppHostOptions hostOptions;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.offscreen = !HasDisplay();
    platform::AppHost host(runtime, hostOptions);
    if (!host.Open()) return 1;
    auto& ui = platform::ui::UIRoot::Get(runtime.scene());
    if (auto font = platform::ui::TtfFontMetrics::Open(platform::ui::TtfFontMetrics::DefaultFontPath()))
        ui.SetFontMetrics(std::move(font));
    SceneMgr::SetBasicValues(&ui.sceneObject());
    if (TipDialog* tip = TipDialog::Create(true))
        tip->AddCallback([&host](bool) { host.RequestQuit(); })->Show(kAlreadyRunningText);
    const bool scripted =
        options.autoplay || !options.screenshot.empty() || options.frames >= 0 || hostOptions.offscreen;
    if (scripted) {
        for (int i = 0; i < 3 && host.Frame(true); ++i) {
        }
        if (!options.screenshot.empty()) host.SaveScreenshot(options.screenshot);
    } else {
        host.Run();
    }
    return 1;
}

}  // namespace

int RunGame(const GameAppOptions& options) {
#ifndef __EMSCRIPTEN__
    if (options.editor) return RunEditor(options);
#endif
#ifndef __EMSCRIPTEN__
    // What stops the game before it starts gets one line that says what to do about it (the browser
    // build has neither a display variable nor a folder of assets).
    const bool offscreenWanted = !options.screenshot.empty() || !options.script.empty();
    if (!offscreenWanted && !HasDisplay()) {
        std::fputs("quillo: no display: set DISPLAY, or use --screenshot\n", stderr);
        return 1;
    }
    if (const std::string assets = platform::Resources::DefaultAssetsDir();
        !platform::fs::IsDirectory(assets)) {
        std::fprintf(stderr, "quillo: the assets folder %s is missing%s\n", assets.c_str(),
                     std::getenv("QUILLO_ASSETS") ? " (QUILLO_ASSETS names it)" : "");
        return 1;
    }
#endif
    const auto began = std::chrono::steady_clock::now();
    // A bad script is reported before anything starts.
    std::vector<ScriptStep> scriptSteps;
    const bool scripted = !options.script.empty();
    if (scripted) {
        const std::optional<std::string> text = platform::fs::ReadText(options.script);
        if (!text) {
            std::fprintf(stderr, "script: cannot read %s\n", options.script.c_str());
            return 2;
        }
        ScriptParseResult parsed = ParseScript(*text);
        if (!parsed.ok()) {
            std::fprintf(stderr, "script:%d: %s\n", parsed.errorLine, parsed.error.c_str());
            return 2;
        }
        scriptSteps = std::move(parsed.steps);
    }

    // Autoplay, screenshots and scripts run on the fixed 1/60 s step, so they give the same run every
    // time; the wall clock starts at the real time (or the one given) so the player's dates stay right,
    // and moves on with the frames.
    const bool fixedStep = options.autoplay || !options.screenshot.empty() || scripted;
    platform::RuntimeOptions runtimeOptions;
    if (options.dataDir) runtimeOptions.dataDir = *options.dataDir;
    std::unique_ptr<platform::Clock> clock;
    if (fixedStep)
        clock = std::make_unique<platform::ManualClock>(
            options.clockUnixMillis.value_or(platform::RealClock().UnixMillis()));
    else
        clock = std::make_unique<platform::RealClock>();
    // The system browser the settings' links open pages in; a scripted run only records (and logs)
    // them. Made before the context, so that it outlives every screen that holds it.
    std::unique_ptr<platform::IBrowser> browser;
    if (scripted)
        browser = std::make_unique<platform::RecordingBrowser>();
    else
        browser = std::make_unique<platform::SystemBrowser>();
    GameContext context(std::make_unique<platform::Runtime>(std::move(clock), runtimeOptions));
    platform::Runtime& runtime = context.Runtime();
    if (options.seed) context.Get<GameRandom>().Seed(*options.seed);
    // The advert seam reads these from the context.
    if (options.ads) context.Get<AdOverrides>() = *options.ads;

    // One game per data folder, held until the game ends.
    platform::DataFolderLock folderLock;
    if (!runtime.resources().dataDir().empty()) {
        folderLock = platform::DataFolderLock::Acquire(runtime.resources().dataDir());
        if (folderLock.state() == platform::DataFolderLock::State::HeldByAnother)
            return RefuseSecondGame(runtime, options);
        if (!folderLock.held()) Log::Warning("quillo: the data folder is not locked: " + folderLock.error());
    }

    // The remote configuration update's settings; the check itself runs beside the loading screen's
    // counter, before the tables are read, so that what it delivers is read by everything after it.
    UpdateSettings settings;
    settings.base = options.updateBase.value_or(PlayerPrefsOperator::GetString("update-base"));
    settings.caFile = options.updateCa.value_or(PlayerPrefsOperator::GetString("update-ca"));
    settings.pubkeyFile = options.updatePubkey.value_or(PlayerPrefsOperator::GetString("update-pubkey"));
    UseUpdateSettings(settings);
    const auto update = std::make_unique<UpdateVersion>();
    const platform::RealClock realClock;

    // The player's language (stored, else the system's, else the default), logged once; the loading
    // screen's text is the first to use it.
    LanguageManager::Instance();
    // The dialogs' texts come from the player's language table (a key the table lacks reads as itself).
    UILanguage::SetLookup([](std::string_view key, const std::vector<std::string>& params) {
        const std::optional<std::string> text = LanguageManager::Instance().GetLanguageDataByKey(key);
        return FormatComposite(text ? *text : std::string(key), params);
    });
    UseStoredGameRecords(context);
    GuidanceManager::Install(context);
    InstallBoardPlay(context);
    InstallAnalytics(context);
    InstallOffers(context);
    InstallNotifications(context);

    platform::Scene& scene = runtime.scene();
    auto& ui = platform::ui::UIRoot::Get(scene);
    if (auto font = platform::ui::TtfFontMetrics::Open(platform::ui::TtfFontMetrics::DefaultFontPath()))
        ui.SetFontMetrics(std::move(font));

    platform::AppHostOptions hostOptions;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.offscreen = (!options.screenshot.empty() || scripted) && !HasDisplay();
    platform::AppHost host(runtime, hostOptions);
    if (!host.Open()) {
        Log::Error("quillo: no window could be opened (set SDL_VIDEODRIVER=offscreen or use --screenshot)");
        return 1;
    }
    host.onPause = [](bool paused) {
        DataManager::OnApplicationPause(paused);
        AppLifecycle::Instance().OnApplicationPause(paused);
    };
    NotificationMessageManager::Instance().raiseWindow = [&host] { host.Raise(); };
    host.onFocus = [](bool focused) { AppUtil::ApplicationFocus(focused); };
    GameScope& scope = GameScope::Of(context);
    InstallWebBridge(runtime, scope);
    WatchStore(PlayerPrefsOperator::Store(), !options.autoplay);
    InstallGameScreens(context);
    InstallHints(context);
    scope.Services().copyText = [&host](const std::string& text) { host.SetClipboardText(text); };
    // The main screen's chapter list and settings; the settings' quit closes the window.
    InstallMainScreenPanels(context, browser.get());
    Helper::Init();
    Helper::SetQuitHandler([&host] { host.RequestQuit(); });
    GameManager& game = scope.Game();

    // The application object opens the loading screen on the first frame; the loading screen goes on
    // to the main screen, and from there into level 1 for a new player or the level asked for.
    StartupState startup;
    std::optional<LevelChoice> requested;
    if (options.level) requested = LevelChoice{*options.level, true};
    PlanLoading(context, *update, realClock, startup, requested);
    // A level that the tables do not have is a usage error, found once the tables are read.
    {
        LoadingPlan& plan = context.Get<LoadingPlan>();
        plan.loaded = [&, loaded = plan.loaded] {
            if (const int levels = LevelManager::FixedLevelCount();
                options.level && *options.level > levels) {
                std::fprintf(stderr, "quillo: there is no level %d: there are levels 1\u2013%d\n",
                             *options.level, levels);
                startup.badLevel = true;
                host.RequestQuit();
                return;
            }
            if (loaded) loaded();
        };
    }

    // While the cars run, the run speed's fixed steps per drawn frame; one step otherwise. Autoplay is a
    // demonstration: it plays its gestures and the victory's settling at the run speed too.
    const auto runSpeed = [&options] { return options.speed ? *options.speed : Settings::RunSpeed(); };
    bool autoplaying = false;
    host.stepsPerFrame = [&game, &runSpeed, &autoplaying] {
        if (autoplaying) return runSpeed();
        if (!game.Level() || !game.IsMoveing() || game.Status() == OperatingStatus::Win) return 1;
        return runSpeed();
    };

    // The testers' GM panel exists only when asked for; it counts the levels of the tables and shows the
    // player's level, so it comes once loading has read both.
    std::unique_ptr<GMPanel> gm;
    if (options.gm) {
        LoadingPlan& plan = context.Get<LoadingPlan>();
        plan.loaded = [&, loaded = plan.loaded] {
            gm = std::make_unique<GMPanel>(scene,
                                           static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size()));
            host.onChord = [&](const platform::KeyChord& chord) {
                return gm->OnKey(chord.name, ui.focusedInput());
            };
            if (loaded) loaded();
        };
    }
    platform::SceneObject* application = scene.CreateObject("ApplicationSetting");
    scene.MarkPersistent(application);
    application->AddComponent<ApplicationSetting>([&](ApplicationSetting& a) {
        using platform::ui::UILayer;
        a.tfMainCanvas = &ui.sceneObject();
        a.tfDownRoot = ui.Layer(UILayer::Down);
        a.tfMainRoot = ui.Layer(UILayer::Main);
        a.tfTopRoot = ui.Layer(UILayer::Top);
        a.tfSuperRoot = ui.Layer(UILayer::Super);
        a.sLoadScene = LoadingScene::kPath;
    });

    host.onKey = [&](HostKey key) {
        switch (key) {
            case HostKey::Space:
                PressGameKey(GameKey::Space);
                break;
            case HostKey::R:
                PressGameKey(GameKey::R);
                break;
            case HostKey::CtrlZ:
            case HostKey::Backspace:
                PressGameKey(GameKey::Undo);
                break;
            case HostKey::F:
                PressGameKey(GameKey::Speed);
                break;
            case HostKey::H:
                PressGameKey(GameKey::Hint);
                break;
            case HostKey::CtrlC:
                PressGameKey(GameKey::CopyCode);
                break;
            case HostKey::CtrlV:
                // A share code pasted on the main screen: checked, solved and kept under shared/.
                if (SceneMgr::GetCurSceneName() == kMainScene) {
                    const SharedImport imported = ImportSharedLevel(
                        host.ClipboardText(), runtime.resources().dataDir(), runtime.resources().assetsDir());
                    const std::string message = !imported.error.empty() ? "Not imported: " + imported.error
                                                : imported.alreadyKept
                                                    ? std::string("This shared level is kept already")
                                                    : "Shared level kept (" + imported.file + "), par " +
                                                          std::to_string(imported.minimum);
                    Log::Info("paste: " + message);
                    // A list of the shared levels on screen shows the new one at once.
                    UIInfo shown;
                    if (imported.error.empty() && UIMgr::TryGet<SharedLevelsDialog>(shown))
                        if (auto* list = dynamic_cast<SharedLevelsDialog*>(shown.uiBase.Get()))
                            list->SetLevels(ListSharedLevels(runtime.resources().dataDir()).levels);
                    if (TipDialog* tip = TipDialog::Create(true)) tip->Show(message);
                }
                break;
            case HostKey::Escape:
                // Off the game screen Escape leaves the game.
                if (!PressGameKey(GameKey::Escape)) host.RequestQuit();
                break;
            case HostKey::F12:
                // Below the data folder the player chose, no folder on the way may be a link.
                // Several presses within one second each keep their own picture.
                host.SaveScreenshot(
                    runtime.resources().dataDir(),
                    platform::fs::FreeName(
                        runtime.resources().dataDir(),
                        runtime.resources().appVersion() + "/screenshots/quillo-" + TimeStampText(), ".png"));
                break;
            default:
                break;
        }
    };

    if (scripted) {
        ScriptPlayer player(std::move(scriptSteps), host, runtime, game,
                            [&startup] { return startup.Settled(); });
        const bool passed = player.Run();
        DataManager::OnApplicationPause(true);  // a checkpoint of the store, so a dump afterwards sees it all
        if (startup.badLevel) return 2;
        if (passed) return 0;
        std::fprintf(stderr, "script:%d: %s\n", player.failure()->line, player.failure()->why.c_str());
        return 3;
    }

    if (!RunStartup(host, startup, fixedStep, began)) return startup.badLevel ? 2 : 0;

    if (options.autoplay) {
        const int level = options.level.value_or(1);
        if (!game.Level() || SceneMgr::GetCurSceneName() != kGameScene) {
            Log::Error("autoplay: level " + std::to_string(level) + " is not in play after start-up");
            return 1;
        }
        auto actions = LoadSolution(runtime, level);
        if (!actions) return 1;
        // The touch area's own mapping, run backwards: the mouse lands where the cell is found again.
        const int speed = runSpeed();
        Autoplay autoplay(
            std::move(*actions),
            [&scope](Vec2i cell) {
                const MouseTouchListening* touchArea = CurrentTouchArea(scope);
                return touchArea ? touchArea->Screen().ScreenOf(cell) : glm::vec2(0.0f);
            },
            speed);
        // The star explanation a tutorial's end opens stands over the board: close it as a player would.
        autoplay.SetBlocker([]() -> std::optional<glm::vec2> {
            UIInfo info;
            if (!UIMgr::TryGet<StarDiscriptionBox>(info)) return std::nullopt;
            platform::SceneObject* close = info.uiBase->sceneObject().Find("Root/Body/closeButton");
            auto* rect = close ? close->GetComponent<platform::ui::RectTransform>() : nullptr;
            if (!rect) return std::nullopt;
            return rect->ScreenRect().center();
        });
        const auto sink = [&](const Autoplay::MouseEvent& e) {
            using Kind = Autoplay::MouseEvent::Kind;
            if (e.kind == Kind::Move)
                host.PostMouseMotion(e.position, true);
            else
                host.PostMouseButton(e.position, e.kind == Kind::Down);
        };
        // Two simulated minutes are far more than any shipped level needs.
        const int limit = options.frames > 0 ? options.frames : 120 * 60;
        int frame = 0;
        autoplaying = true;
        const std::int64_t drawnAtStartUp = host.framesDrawn();
        // The frames drawn while the cars ran: what the run speed divides.
        std::optional<std::int64_t> drawnAtStart, drawnAtEnd;
        // In real time each frame waits for its tick; the work of each during the run is kept.
        std::vector<double> runWork;
        int64_t lateAtStart = 0;
        const auto pace = [&] {
            if (!options.realtime) return;
            const double work = host.Pace();
            if (drawnAtStart && !drawnAtEnd && work >= 0.0) runWork.push_back(work);
        };
        while (frame < limit && host.Frame(true)) {
            ++frame;
            if (!drawnAtStart && game.IsMoveing()) {
                drawnAtStart = host.framesDrawn();
                lateAtStart = host.lateFrames();
                if (options.realtime) Log::Info("autoplay: the run starts");
            }
            if (drawnAtStart && !drawnAtEnd &&
                (game.Status() == OperatingStatus::Win || !AnyCarMoving(*game.Level()))) {
                drawnAtEnd = host.framesDrawn();
                if (options.realtime) {
                    std::sort(runWork.begin(), runWork.end());
                    const auto at = [&](size_t percent) {
                        return runWork.empty()
                                   ? 0.0
                                   : runWork[std::min(runWork.size() - 1, runWork.size() * percent / 100)] *
                                         1000.0;
                    };
                    Log::Info("autoplay: the run ends after " + std::to_string(runWork.size()) + " frames, " +
                              std::to_string(host.lateFrames() - lateAtStart) +
                              " of them late; work per frame median " + SecondsText(at(50)) + " ms, p95 " +
                              SecondsText(at(95)) + " ms, longest " + SecondsText(at(100)) + " ms");
                }
            }
            autoplay.Frame(game, sink);
            if (autoplay.finished() && game.IsMoveing() && !AnyCarMoving(*game.Level())) break;
            if (game.Status() == OperatingStatus::Win) break;
            pace();
        }
        // Unless stopped at a given frame, let the victory bookkeeping and the last frames settle: half a
        // second of fixed steps, at the run speed.
        if (frame < limit || options.frames <= 0) {
            const int settleFrames = (30 + speed - 1) / speed;
            for (int i = 0; i < settleFrames && host.Frame(true); ++i)
                pace();
        }
        autoplaying = false;
        for (const auto& line : autoplay.refused())
            Log::Warning("autoplay refused " + line);
        const bool won = game.Status() == OperatingStatus::Win;
        if (!options.screenshot.empty()) host.SaveScreenshot(options.screenshot);
        Log::Info(std::string("autoplay: level ") + std::to_string(level) + (won ? " won" : " not won") +
                  " after " + std::to_string(frame) + " frames, " + std::to_string(host.framesDrawn()) +
                  " drawn (" + std::to_string(host.framesDrawn() - drawnAtStartUp) + " since start-up), " +
                  std::to_string(drawnAtStart ? drawnAtEnd.value_or(host.framesDrawn()) - *drawnAtStart : 0) +
                  " of them during the run");
        DataManager::OnApplicationPause(true);  // a checkpoint of the store, as when the app goes away
        return won ? 0 : 1;
    }

    if (!options.screenshot.empty()) {
        const int frames = options.frames > 0 ? options.frames : 2;
        for (int i = 0; i < frames && host.Frame(true); ++i) {
        }
        return host.SaveScreenshot(options.screenshot) ? 0 : 1;
    }

    if (options.frames >= 0) {
        for (int i = 0; i < options.frames && host.Frame(); ++i) {
        }
    } else {
        host.Run();
    }
    DataManager::OnApplicationPause(true);
    return startup.badLevel ? 2 : 0;
}

}  // namespace quillo
