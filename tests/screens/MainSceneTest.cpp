// The main screen: the bottom bar's panels and their slides, the home panel, the top bar, the music,
// and what follows loading (the new-player gift and the way into level 1).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "economy/base_const.h"
#include "events/EventMgr.h"
#include "platform/ui/Image.h"
#include "screens/BaseMainPanel.h"
#include "screens/HomePanelView.h"
#include "screens/LoadingEntry.h"
#include "screens/MainPanels.h"
#include "screens/MainSceneBottomView.h"
#include "screens/MainSceneView.h"
#include "screens/ScreenFixture.h"
#include "ui/UIKit.h"
#include "ui/UISeams.h"
#include "ui/WaitingDialog.h"

namespace quillo::test {
namespace {

using platform::ui::RectTransform;

// A settings panel that writes down what the bar tells it.
class RecordingPanel : public BaseMainPanel {
public:
    // The log belongs to the fixture, not the panel, because the bar destroys a panel once it has
    // slid out and the tests still read its entries afterwards. The log must outlive the panel.
    explicit RecordingPanel(std::vector<std::string>* log) : _log(log) {}
    void PanelAwake() override { _log->push_back("awake"); }
    void PanelStart() override { _log->push_back("start"); }
    void PanelDispose() override { _log->push_back("dispose"); }

private:
    std::vector<std::string>* _log;
};

// Opens the real main screen with two replacements: music requests become entries in the call
// list, and the settings panel is one that logs its calls.
class MainSceneTest : public ScreenFixture {
protected:
    MainSceneTest() {
        services().playMusic = [this](std::string_view clip) {
            calls.push_back("music " + std::string(clip));
        };
        // The builder is registered before a test loads the scene, so the bar finds it when
        // Setting is pressed. The object has to be called "SettingPanel" because Panel() searches
        // by that name.
        RegisterMainPanel(
            runtime().resources(), kSettingPanel, [this](platform::Scene& scene, SceneObject* parent) {
                SceneObject& self = uikit::AddFill(scene, parent, "SettingPanel")->sceneObject();
                self.AddComponent<RecordingPanel>(&panelLog);
                return &self;
            });
    }
    void OpenMain() {
        ASSERT_NE(SceneMgr::LoadScene(kMainScene), nullptr);
        Step(20);  // the cross-fade and the home panel 0.1 s after the bar's first frame
    }
    // Looked up anew on each call, since several tests load the main scene repeatedly and a kept
    // reference would point into the previous screen.
    MainSceneBottomView& bar() { return *Hud("pBottomView").GetComponent<MainSceneBottomView>(); }
    // Gives null when no panel of that name is under the content node. The tests use this to tell
    // that a panel has not been built yet or is already gone.
    SceneObject* Panel(const char* name) { return Hud("pContentView/tfContent").Find(name); }
    // Zero is the resting place; a positive value lies to the right of it and a negative one to
    // the left.
    float X(SceneObject* panel) { return panel->GetComponent<RectTransform>()->anchoredPosition().x; }
    float Width() { return Hud("pContentView/tfContent").GetComponent<RectTransform>()->rect().width; }

    std::vector<std::string> panelLog;
};

TEST_F(MainSceneTest, TheHomePanelComesFirstAndThePanelsSlideByTheirButtonsPlaces) {
    ASSERT_NE(SceneMgr::LoadScene(kMainScene), nullptr);
    // After the switch, which clears the bus.
    std::vector<std::string> changes;
    // Subscribed before any frame runs, because the bar announces its first panel during the
    // frames stepped below. Subscribing after them would miss "Home".
    EventMgr::Once(MainSceneBottomView::EventMainSceneBottomPanelChange,
                   [&](std::string name) { changes.push_back(name); });
    // The 20 frames of OpenMain, split in two: after 3 the 0.1 s delay is still running, after all
    // 20 the panel is there and at rest.
    Step(3);
    EXPECT_EQ(Panel("HomePanel"), nullptr);  // not before 0.1 s
    Step(17);
    ASSERT_NE(Panel("HomePanel"), nullptr);
    EXPECT_NE(dynamic_cast<HomePanelView*>(bar().currentPanel()), nullptr);
    EXPECT_FLOAT_EQ(X(Panel("HomePanel")), 0.0f);
    EXPECT_EQ(changes, (std::vector<std::string>{"Home"}));

    // Settings lies right of home: it comes from the right, home leaves to the left.
    Click("pBottomView/Setting");
    SceneObject* settings = Panel("SettingPanel");
    ASSERT_NE(settings, nullptr);
    // Only "awake" so far: the panel is built on the press, but its start call waits until the
    // slide has ended.
    EXPECT_EQ(panelLog, (std::vector<std::string>{"awake"}));
    const float w = Width();
    // A content node without width would leave the panels no distance to slide, and the sign
    // checks below would mean nothing.
    ASSERT_GT(w, 0.0f);
    EXPECT_GT(X(settings), 0.0f);
    EXPECT_LT(X(Panel("HomePanel")), 0.0f);
    // Longer than one slide. The way back below shows the slide still going after 0.2 s and
    // finished after 0.35 s.
    RunFor(0.35);
    EXPECT_EQ(Panel("HomePanel"), nullptr);
    EXPECT_FLOAT_EQ(X(settings), 0.0f);
    EXPECT_EQ(panelLog, (std::vector<std::string>{"awake", "start"}));

    // The current button again does nothing.
    Click("pBottomView/Setting");
    RunFor(0.35);
    EXPECT_EQ(panelLog, (std::vector<std::string>{"awake", "start"}));
    // Compares the object itself, so a settings panel rebuilt under the same name would fail here.
    EXPECT_EQ(Panel("SettingPanel"), settings);

    // Back home: home comes from the left, settings is told and leaves to the right, then goes.
    Click("pBottomView/Home");
    SceneObject* home = Panel("HomePanel");
    ASSERT_NE(home, nullptr);
    // The leaving panel is told on the press, before its slide, while its object still exists.
    EXPECT_EQ(panelLog.back(), "dispose");
    EXPECT_LT(X(home), 0.0f);
    RunFor(0.2);
    // The settings pointer is still valid here because the object lives until its slide ends.
    // After the next run it must not be followed any more.
    EXPECT_GT(X(settings), 0.0f);
    RunFor(0.15);
    EXPECT_EQ(Panel("SettingPanel"), nullptr);
    EXPECT_FLOAT_EQ(X(home), 0.0f);
}

TEST_F(MainSceneTest, TheHomePanelsChapterButtonGoesToTheChapterListBehindABlocker) {
    OpenMain();
    Click("pContentView/tfContent/HomePanel/chapterButton");
    ASSERT_NE(WaitingDialog::Shared(), nullptr);
    EXPECT_TRUE(WaitingDialog::Shared()->sceneObject().activeInHierarchy());
    RunFor(0.4);
    EXPECT_NE(Panel("LevelChapterPanel"), nullptr);
    EXPECT_EQ(Panel("HomePanel"), nullptr);
    // The panel was changed from inside the home panel, not by a press on the bar, so the bar must
    // also have moved its current button along.
    EXPECT_EQ(bar().currentButton(),
              bar().ayButtons[static_cast<size_t>(PanelButtonType::LevelChapter)].Get());
    // Passes whether the blocker was destroyed or merely switched off; the first half keeps a null
    // from being followed.
    EXPECT_FALSE(WaitingDialog::Shared() && WaitingDialog::Shared()->sceneObject().activeInHierarchy());
}

TEST_F(MainSceneTest, APanelWithoutATemplateLeavesTheCurrentOne) {
    OpenMain();
    BaseMainPanel* home = bar().currentPanel();
    // The button's parameter names the panel to build. Changing it on the live button makes the
    // template lookup fail while the button itself still works.
    bar().ayButtons[static_cast<size_t>(PanelButtonType::LevelChapter)]->Data()->sParam = "NoSuch";
    Click("pBottomView/LevelChapter");
    RunFor(0.35);
    EXPECT_EQ(bar().currentPanel(), home);
    // "GotoPanel" with a type no button has is ignored too.
    EventMgr::EmitC<MainSceneBottomView>(MainSceneBottomView::kGotoPanel, {7});
    EXPECT_EQ(bar().currentPanel(), home);
}

TEST_F(MainSceneTest, TheHomePanelShowsTheFixedOrTheEndlessLevelAndItsCost) {
    const auto fixedCount = static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size());
    struct Case {
        std::int32_t maxLv;
        std::int32_t maxEndlessLv;
        const char* text;
        bool endless;
    };
    // One level past the fixed table is where endless play begins, so the second case shows 7, the
    // endless level, and not fixedCount + 1. It has to stay last: the play press after the loop
    // starts whatever level and energy this case leaves behind.
    const Case cases[] = {{5, 1, "Main_Level", false}, {fixedCount + 1, 7, "Main_Level", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLv);
        Seed(c.maxLv, 3);
        DB::User().SetMaxEndlessLv(c.maxEndlessLv);
        OpenMain();
        const std::int32_t shown = c.endless ? c.maxEndlessLv : c.maxLv;
        EXPECT_EQ(TextOf("pContentView/tfContent/HomePanel/tfLevel/levelTex"),
                  UILanguage::Get(c.text, {std::to_string(shown)}));
        EXPECT_EQ(Visible("pContentView/tfContent/HomePanel/_isEndless"), c.endless);
        EXPECT_EQ(TextOf("pContentView/tfContent/HomePanel/playButton/Face/Cost/_costValue"),
                  std::to_string(scope().BaseConstants().StartLevelEnergyNum));
    }
    // Play starts the endless level shown, with its energy.
    Won(1);
    Click("pContentView/tfContent/HomePanel/playButton");
    RunFor(1.0);
    ASSERT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    ASSERT_NE(game().Level(), nullptr);
    EXPECT_FALSE(game().IsFixed());
    EXPECT_EQ(services().records->CurLv(), 7);
    // The last case seeded 3 energy, so exactly one start cost is missing: an endless level is
    // paid for once, like a fixed one.
    EXPECT_EQ(Energy(), 3 - scope().BaseConstants().StartLevelEnergyNum);
}

TEST_F(MainSceneTest, TheUnlockMarkShowsForASkippedStarLockedLevelWhoseStarsAreThere) {
    const auto& fixed = ConfigManager::cfgLevelFixed();
    // Takes the first star-locked level from the table, so the test follows the configuration. The
    // assertion comes before the cases because they read through this iterator.
    const auto gated =
        std::find_if(fixed.begin(), fixed.end(), [](const cfgLevelFixed& r) { return r.UnlockStars > 0; });
    ASSERT_NE(gated, fixed.end());
    struct Case {
        std::int32_t maxLv;
        std::int32_t stars;
        // No value means that no entry is written for the level at all, which differs from an
        // entry of 0 stars.
        std::optional<std::int32_t> won;
        bool shown;
        std::int32_t bagStars = 0;
    };
    // For example, if the gate were level 30 with 20 stars, a player at level 31 with 20 stars
    // sees the mark. With 19 stars, with a 2-star win on level 30, or while still at level 29, the
    // mark stays hidden.
    const Case cases[] = {
        {gated->LevelNum + 1, gated->UnlockStars, std::nullopt, true},  // skipped, stars there
        {gated->LevelNum + 1, gated->UnlockStars, 0, true},             // an entry of 0 stars is not a win
        {gated->LevelNum + 1, gated->UnlockStars - 1, std::nullopt, false},
        {gated->LevelNum + 1, gated->UnlockStars, 2, false},             // already won
        {gated->LevelNum - 1, gated->UnlockStars, std::nullopt, false},  // not reached yet
        // The bag's star count is not what the gate compares.
        {gated->LevelNum + 1, 0, std::nullopt, false, gated->UnlockStars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLv) + " " + std::to_string(c.stars));
        Seed(c.maxLv, 3);
        DB::User().SetStarNumber(c.stars);
        DB::Bag().SetStar(c.bagStars);
        if (c.won) services().records->SetLevelStars(true, gated->LevelNum, *c.won);
        OpenMain();
        EXPECT_EQ(Visible("pContentView/tfContent/HomePanel/chapterButton/_unLockTip"), c.shown);
        // Wipes what the case stored. Otherwise the 2-star win of the fourth case could be what
        // hides the mark in the two cases after it, and they would prove nothing.
        DB::WipeAllData();
    }
}

TEST_F(MainSceneTest, TheTopBarCountsEnergyOnlyOnceItCounts) {
    const std::int32_t from = scope().BaseConstants().UnlimitedEnergyLv;
    // The level below the threshold is opened first, and it has to be a real one, at least 1.
    ASSERT_GT(from, 1);
    Seed(from - 1, 0, 120);
    OpenMain();
    EXPECT_FALSE(Visible("pTopView/_energyObject"));
    EXPECT_EQ(TextOf("pTopView/_goldObject/numberTex"), "120");

    // The threshold level itself already counts. The energy of 3 must lie below the limit, since
    // the recovery time is shown only while something is left to recover.
    Seed(from, 3, 120);
    OpenMain();
    ASSERT_TRUE(Visible("pTopView/_energyObject"));
    const std::int32_t limit = scope().BaseConstants().EnergyRecoverUpperLimit;
    EXPECT_EQ(TextOf("pTopView/_energyObject/energyValueTex"), "3/" + std::to_string(limit));
    EXPECT_TRUE(Visible("pTopView/_energyObject/timeValueTex"));
    const std::string time = TextOf("pTopView/_energyObject/timeValueTex");
    EXPECT_EQ(time.size(), 5u) << time;  // mm:ss
    EXPECT_EQ(time[2], ':') << time;

    // At the limit nothing recovers, so the countdown disappears.
    Seed(from, limit, 120);
    OpenMain();
    EXPECT_FALSE(Visible("pTopView/_energyObject/timeValueTex"));
}

TEST_F(MainSceneTest, TheScreenAsksForItsMusicHidesTheBannerAndFadesItsMask) {
    OpenMain();
    EXPECT_EQ(Count("music bgm1"), 1);
    EXPECT_EQ(Count("HideBanner"), 1);
    auto* mask = Hud("imgBackgroundMask").GetComponent<platform::ui::Image>();
    // The mask fades to the requested alpha instead of jumping: after 0.15 s it is between 0 and
    // 0.8, after 0.35 s in all it has arrived.
    EventMgr::EmitC<MainSceneView>(MainSceneView::kSetMaskAlpha, {0.8f});
    RunFor(0.15);
    EXPECT_GT(mask->color().a, 0.0f);
    EXPECT_LT(mask->color().a, 0.8f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(mask->color().a, 0.8f);
    // No frame runs between the event and the check, so the top bar has to hide at once, unlike
    // the mask.
    EventMgr::Emit(MainSceneView::kSetTopLayerActive, {false});
    EXPECT_FALSE(Visible("pTopView"));
}

TEST_F(MainSceneTest, TheNewPlayerGiftGoesToAPlayerAtLevelOneWithNothing) {
    struct Case {
        std::int32_t maxLv, energy, tracks;
        bool gift;
    };
    // The first case meets all three conditions; each of the others breaks exactly one: energy,
    // tracks, then level.
    const Case cases[] = {{1, 0, 0, true}, {1, 2, 0, false}, {1, 0, 1, false}, {2, 0, 0, false}};
    const base_const& constants = scope().BaseConstants();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLv) + " " + std::to_string(c.energy) + " " +
                     std::to_string(c.tracks));
        Seed(c.maxLv, c.energy, 0, c.tracks);
        EXPECT_EQ(GiveNewPlayerGift(scope()), c.gift);
        // Without the gift, both amounts must stay exactly as seeded.
        EXPECT_EQ(DB::Bag().Energy(), c.gift ? constants.InitialtEnergyNum : c.energy);
        EXPECT_EQ(DB::Bag().TrackNumber(), c.gift ? constants.PropStartNum : c.tracks);
    }
}

TEST_F(MainSceneTest, TheGiftsEnergyEndsARecoveryPeriodLeftRunning) {
    Seed(1, 0);
    // A non-empty time means that a recovery period is running; the gift has to clear it to the
    // empty string checked below.
    DB::Bag().SetEnergyAutoRecoveryTime("20251231230000");  // a period started long before
    std::vector<std::string> places;
    EventMgr::On(Bag::kTrackUpdateItem, BusHandler::Anonymous([&](PropID, int, int, std::string place) {
                     places.push_back(place);
                 }));
    ASSERT_TRUE(GiveNewPlayerGift(scope()));
    EXPECT_EQ(DB::Bag().EnergyAutoRecoveryTime(), "");
    EXPECT_EQ(Energy(), scope().BaseConstants().InitialtEnergyNum);
    // The gift reports two item changes under the same place name. The trailing space is part of
    // that name, and the comparison is exact.
    EXPECT_EQ(places, (std::vector<std::string>{"NewBieGift ", "NewBieGift "}));
}

TEST_F(MainSceneTest, AfterLoadingANewPlayerGoesIntoLevelOneForFreeAndOthersStay) {
    struct Case {
        std::int32_t maxLv, energy;
        const char* scene;
        std::int32_t energyAfter;
    };
    const std::int32_t gift = scope().BaseConstants().InitialtEnergyNum;
    // The first player gets the gift and still holds all of it inside level 1, so entering cost
    // nothing. The second has 2 energy, gets no gift and keeps the 2. The third is past level 1
    // and stays on the main screen.
    const Case cases[] = {{1, 0, kGameScene, gift}, {1, 2, kGameScene, 2}, {2, 0, kMainScene, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLv);
        Seed(c.maxLv, c.energy);
        // The follow-up is passed as the load's callback, so it runs only once the main scene is
        // there to leave from.
        SceneMgr::LoadScene(kMainScene, [this] { OnMainSceneShown(scope()); });
        // Long enough for the main scene to appear and for a second switch, into the game, to
        // finish.
        RunFor(1.5);
        EXPECT_EQ(SceneMgr::GetCurSceneName(), c.scene);
        EXPECT_EQ(DB::Bag().Energy(), c.energyAfter);
        // Made into a string so that the text is compared and not the pointers.
        if (std::string(c.scene) == kGameScene) {
            ASSERT_NE(game().Level(), nullptr);
            EXPECT_EQ(services().records->CurLv(), 1);
        }
    }
}

}  // namespace
}  // namespace quillo::test
