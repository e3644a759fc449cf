#include "GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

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
#include "progression/LevelManager.h"
#include "screens/GameSceneSetup.h"
#include "screens/GameScreens.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/chapters/MainScreenPanels.h"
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

// How long start-up waits for the remote configuration update before it goes on.
constexpr double kUpdateWaitSeconds = 3.0;

// Starts the update and waits for it at most kUpdateWaitSeconds of real time; it goes on in the
// background after that, and what it delivers counts from the next start.
std::unique_ptr<UpdateVersion> StartUpdate(const GameAppOptions& options, platform::Runtime& runtime) {
    UpdateSettings settings;
    settings.base = options.updateBase.value_or(PlayerPrefsOperator::GetString("update-base"));
    settings.caFile = options.updateCa.value_or(PlayerPrefsOperator::GetString("update-ca"));
    settings.pubkeyFile = options.updatePubkey.value_or(PlayerPrefsOperator::GetString("update-pubkey"));
    UseUpdateSettings(settings);
    auto update = std::make_unique<UpdateVersion>();
    platform::RealClock realClock;
    const UpdateWait wait = RunUpdate(*update, realClock, kUpdateWaitSeconds, [&] {
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", wait.seconds);
    if (wait.finished)
        Log::Info(std::string("start-up: the update ended after ") + seconds + " s; loading");
    else
        Log::Info(std::string("start-up: loading after ") + seconds +
                  " s; the update goes on in the background");
    return update;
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

    // The remote configuration first, so that what it delivers is read by everything below.
    const std::unique_ptr<UpdateVersion> update = StartUpdate(options, runtime);

    // Tables, then the player's data.
    if (!ConfigManager::Initialize()) {
        for (const auto& problem : ConfigManager::Problems())
            Log::Error(problem);
    }
    DB::Init();
    DataManager::I().LoadData();
    // The player's language (stored, else the system's, else the default), logged once.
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
    InstallAdvertising(context);
    InstallOffers(context);
    InstallAudio(context);
    InstallNotifications(context);
    // The start's bookkeeping and its events, as the loading screen does them.
    LogEventLogin::Init();
    LogEvent::Instance().FirstLogin();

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
    SceneMgr::SetBasicValues(&ui.sceneObject());
    GameScope& scope = GameScope::Of(context);
    InstallWebBridge(runtime, scope);
    WatchStore(PlayerPrefsOperator::Store(), !options.autoplay);

    // The game screen with the level's board.
    InstallGameScreens(context);
    InstallHints(context);
    scope.Services().copyText = [&host](const std::string& text) { host.SetClipboardText(text); };
    // The main screen's chapter list and settings; the settings' quit closes the window.
    InstallMainScreenPanels(context, browser.get());
    Helper::Init();
    Helper::SetQuitHandler([&host] { host.RequestQuit(); });
    GameManager& game = scope.Game();
    if (const int levels = LevelManager::FixedLevelCount(); options.level > levels) {
        std::fprintf(stderr, "quillo: there is no level %d: there are levels 1\u2013%d\n", options.level,
                     levels);
        return 2;
    }
    const LevelChoice choice{options.level, true};
    if (const std::optional<std::string> error = OpenGameScreen(scope, choice)) {
        // The level does not start; the player's data is untouched.
        Log::Error("level " + std::to_string(options.level) + " does not start: " + *error);
        return 1;
    }

    // While the cars run, the run speed's fixed steps per drawn frame; one step otherwise.
    host.stepsPerFrame = [&game, &options] {
        if (!game.Level() || !game.IsMoveing() || game.Status() == OperatingStatus::Win) return 1;
        return options.speed ? *options.speed : Settings::RunSpeed();
    };

    // The testers' GM panel exists only when asked for.
    std::unique_ptr<GMPanel> gm;
    if (options.gm) {
        gm = std::make_unique<GMPanel>(scene,
                                       static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size()));
        host.onChord = [&](const platform::KeyChord& chord) {
            return gm->OnKey(chord.name, ui.focusedInput());
        };
    }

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
                    if (TipDialog* tip = TipDialog::Create()) tip->Show(message);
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
        ScriptPlayer player(std::move(scriptSteps), host, runtime, game);
        const bool passed = player.Run();
        DataManager::OnApplicationPause(true);  // a checkpoint of the store, so a dump afterwards sees it all
        if (passed) return 0;
        std::fprintf(stderr, "script:%d: %s\n", player.failure()->line, player.failure()->why.c_str());
        return 3;
    }

    if (options.autoplay) {
        auto actions = LoadSolution(runtime, options.level);
        if (!actions) return 1;
        // The touch area's own mapping, run backwards: the mouse lands where the cell is found again.
        Autoplay autoplay(std::move(*actions), [&scope](Vec2i cell) {
            const MouseTouchListening* touchArea = CurrentTouchArea(scope);
            return touchArea ? touchArea->Screen().ScreenOf(cell) : glm::vec2(0.0f);
        });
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
        // The frames drawn while the cars ran: what the run speed divides.
        std::optional<std::int64_t> drawnAtStart, drawnAtEnd;
        while (frame < limit && host.Frame(true)) {
            ++frame;
            if (!drawnAtStart && game.IsMoveing()) drawnAtStart = host.framesDrawn();
            if (drawnAtStart && !drawnAtEnd &&
                (game.Status() == OperatingStatus::Win || !AnyCarMoving(*game.Level())))
                drawnAtEnd = host.framesDrawn();
            autoplay.Frame(game, sink);
            if (autoplay.finished() && game.IsMoveing() && !AnyCarMoving(*game.Level())) break;
            if (game.Status() == OperatingStatus::Win) break;
        }
        // Unless stopped at a given frame, let the victory bookkeeping and the last frames settle.
        if (frame < limit || options.frames <= 0) {
            for (int i = 0; i < 30 && host.Frame(true); ++i) {
            }
        }
        for (const auto& line : autoplay.refused())
            Log::Warning("autoplay refused " + line);
        const bool won = game.Status() == OperatingStatus::Win;
        if (!options.screenshot.empty()) host.SaveScreenshot(options.screenshot);
        Log::Info(std::string("autoplay: level ") + std::to_string(options.level) +
                  (won ? " won" : " not won") + " after " + std::to_string(frame) + " frames, " +
                  std::to_string(host.framesDrawn()) + " drawn, " +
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
    return 0;
}

}  // namespace quillo
