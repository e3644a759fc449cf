#pragma once
// The game's screens on a headless runtime over the shipped assets, with the player's records in a
// fresh data folder: the HUD, the pause dialog and the main screen as the program builds them, the
// pointer driven by posted samples (so a click lands on whatever the UI's hit test finds there), and
// the advert, offer, analytics and audio seams recorded.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datacenter/DataManager.h"
#include "economy/Bag.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/User.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/StoredGameRecords.h"
#include "gameplay/input/MouseTouchListening.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "platform/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameGudiance.h"
#include "screens/GameMgr.h"
#include "screens/GameSceneSetup.h"
#include "screens/GameScreens.h"
#include "screens/GameView.h"
#include "screens/PauseDialog.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/StarView.h"
#include "screens/ToolButtons.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/BlackCutDialog.h"
#include "ui/MButton.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"
#include "ui/UIKit.h"
#include "ui/UIMgr.h"
#include "util/GameContext.h"

namespace quillo::test {

using platform::SceneObject;

class ScreenFixture : public testing::Test {
protected:
    ScreenFixture() : context(MakeRuntime(data.path())) {
        ConfigManager::Initialize();
        DB::Init();
        DataManager::I().LoadData();
        UseStoredGameRecords(context);
        GuidanceManager::Install(context);
        InstallBoardPlay(context);
        InstallGameScreens(context);
        GameServices& s = services();
        s.openEnergyOffer = [this](std::function<void(bool)> onClosed) {
            calls.push_back("energy offer");
            energyOfferClosed = std::move(onClosed);
        };
        s.openPropOffer = [this](std::int32_t id) {
            calls.push_back("prop offer " + std::to_string(id));
            return propOfferAnswer;
        };
        s.logGamePause = [this] { calls.push_back("Level_GamePause"); };
        s.logGamePauseClose = [this](std::string_view how) {
            calls.push_back("Level_GamePauseClose " + std::string(how));
        };
        s.showRestartInterstitial = [this](GameServices::AdDone done) {
            Interstitial("restart", std::move(done));
        };
        s.showPauseInterstitial = [this](GameServices::AdDone done) {
            Interstitial("pause", std::move(done));
        };
        s.showNextOrHomeInterstitial = [this](GameServices::AdDone done) {
            Interstitial("home", std::move(done));
        };
        s.showBanner = [this] { calls.push_back("ShowBanner"); };
        s.hideBanner = [this] { calls.push_back("HideBanner"); };
        s.playSound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        SetScreen({1080.0f, 1920.0f});
    }

    static std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& dataDir) {
        platform::RuntimeOptions options;
        options.dataDir = dataDir;
        options.appVersion = "1.0.0";
        return platform::Runtime::CreateHeadless(options);
    }

    platform::Runtime& runtime() { return context.Runtime(); }
    platform::ui::UIRoot& ui() { return platform::ui::UIRoot::Get(runtime().scene()); }
    GameScope& scope() { return GameScope::Of(context); }
    GameServices& services() { return scope().Services(); }
    GameManager& game() { return scope().Game(); }
    GuidanceManager& tutorial() { return context.Get<GuidanceManager>(); }
    void SetScreen(glm::vec2 size) { ui().SetScreenSize(size); }

    void Step(int frames = 1) { runtime().RunFrames(frames); }
    void RunFor(double seconds) { runtime().RunFor(seconds); }

    // Seeds the records as a returning player: the highest level, energy, gold and props.
    void Seed(std::int32_t maxLv, std::int32_t energy, std::int32_t money = 0, std::int32_t props = 0) {
        DB::User().SetMaxLv(maxLv);
        DB::Bag().SetEnergy(energy);
        DB::Bag().SetMoney(money);
        DB::Bag().SetTrackNumber(props);
    }
    // Marks a fixed level as won, so it shows no tutorial.
    void Won(std::int32_t level) { services().records->SetLevelStars(true, level, 3); }

    // Opens the game screen on a fixed level as the program does, and lets the cross-fade end.
    void Open(std::int32_t level, int settleFrames = 20) {
        ASSERT_FALSE(OpenGameScreen(scope(), {level, true}).has_value());
        Step(settleFrames);
    }

    GameView& view() {
        GameView* v = CurrentGameView();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // An object of the HUD by its path below the view, or of another screen below the screen.
    SceneObject& Hud(const char* path) {
        GameView* view = CurrentGameView();
        SceneObject* screen = view ? &view->sceneObject() : SceneMgr::GetCurScene();
        SceneObject* o = screen ? screen->Find(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Visible(const char* path) { return Hud(path).activeInHierarchy(); }
    std::string TextOf(const char* path) {
        auto* t = Hud(path).GetComponent<platform::ui::Text>();
        return t ? t->text() : "(no text)";
    }

    glm::vec2 CentreOf(SceneObject& o) {
        return o.GetComponent<platform::ui::RectTransform>()->ScreenRect().center();
    }
    // A press and release at a screen point through the pointer, as the mouse gives them.
    void ClickAt(glm::vec2 at) {
        ui().pointer().Post(at, true);
        Step();
        ui().pointer().Post(at, false);
        Step();
    }
    // A click at the centre of an object, which must be what the UI finds there.
    void Click(SceneObject& target) {
        const glm::vec2 at = CentreOf(target);
        SceneObject* hit = ui().Raycast(at);
        ASSERT_TRUE(hit && (hit == &target || hit->IsChildOf(&target)))
            << target.name() << " is covered by " << (hit ? hit->name() : std::string("nothing"));
        ClickAt(at);
    }
    void Click(const char* hudPath) { Click(Hud(hudPath)); }
    void ClickButton(const platform::Ref<MButton>& button) { Click(button->sceneObject()); }

    glm::vec2 CellOnScreen(Vec2i cell) { return CurrentTouchArea(scope())->Screen().ScreenOf(cell); }
    // A drag through cells with the mouse.
    void Drag(const std::vector<Vec2i>& cells) {
        ui().pointer().Post(CellOnScreen(cells.front()), true);
        Step();
        for (size_t i = 1; i < cells.size(); ++i) {
            ui().pointer().Post(CellOnScreen(cells[i]), true);
            Step();
        }
        ui().pointer().Post(CellOnScreen(cells.back()), false);
        Step();
    }

    template <class T>
    T* Top() {
        UIInfo info;
        return UIMgr::TryGet<T>(info) ? dynamic_cast<T*>(info.uiBase.Get()) : nullptr;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    std::int32_t Energy() { return EnergyMgr::Instance().GetEnergy(); }

    void Interstitial(const char* which, GameServices::AdDone done) {
        calls.push_back(std::string("interstitial ") + which);
        if (holdInterstitials)
            heldAd = std::move(done);
        else
            done("fail");
    }

    // What the seams record lives longer than the context, which may still call them going down.
    LogCapture log;
    TempDir data;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;
    std::function<void(bool)> energyOfferClosed;
    bool propOfferAnswer = true;
    bool holdInterstitials = false;
    GameServices::AdDone heldAd;
    GameContext context;
};

}  // namespace quillo::test
