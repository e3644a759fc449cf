// The settings panel and dialog on the main screen: switches stored as they are toggled, the language
// step, quit, clearing the account and the links to the terms and privacy pages.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/Settings.h"
#include "events/BusHandler.h"
#include "events/EventMgr.h"
#include "l10n/LanguageManager.h"
#include "platform/Browser.h"
#include "screens/MainPanels.h"
#include "screens/ScreenFixture.h"
#include "screens/settings/SettingControlSwitchView.h"
#include "screens/settings/SettingDialog.h"
#include "screens/settings/SettingLinks.h"
#include "screens/settings/SettingPanelView.h"
#include "screens/settings/SettingTemplates.h"
#include "screens/settings/SettingView.h"
#include "util/NativePlatformMgr.h"

namespace quillo::test {
namespace {

// Drives the settings panel and dialog with real clicks and checks what each click leaves in the
// stored preferences and in the recorded service calls. The fixture points the browser, music,
// sound, shock and quit seams at recorders, so a test compares the shared call list or the list of
// opened addresses. Tests start from the panel, which is placed on a freshly loaded main screen,
// or go on from it to the dialog through the panel's entrance button. State that a test wants the
// screen to start with has to be stored before that opening step.
class SettingsTest : public ScreenFixture {
protected:
    SettingsTest() {
        RegisterSettingScreens(runtime().resources());
        services().browser = &browser;
        services().setMusicOn = [this](bool on) {
            calls.push_back(std::string("music ") + (on ? "on" : "off"));
        };
        services().setSoundOn = [this](bool on) {
            calls.push_back(std::string("sound ") + (on ? "on" : "off"));
        };
        services().setShockOn = [this](bool on) {
            calls.push_back(std::string("shock ") + (on ? "on" : "off"));
        };
        Helper::Init();
        // The handler captures this fixture but is set through a static call, so it would outlast
        // the test; the destructor clears it.
        Helper::SetQuitHandler([this] { calls.push_back("quit"); });
    }
    ~SettingsTest() override { Helper::SetQuitHandler(nullptr); }

    // Loads the main screen, lets 20 frames pass so its cross-fade ends and it takes input, then
    // adds a panel of its own under the current screen. The last two frames let the new panel
    // settle before it is clicked.
    SceneObject& OpenPanel() {
        SceneMgr::LoadScene(kMainScene);
        Step(20);
        SceneObject* panel = runtime().resources().Instantiate(MainPanelPath(kSettingPanel),
                                                               runtime().scene(), SceneMgr::GetCurScene());
        EXPECT_NE(panel, nullptr);
        Step(2);
        return *panel;
    }
    SettingView& OpenDialog() {
        SceneObject& panel = OpenPanel();
        Click(*panel.Find("Root/Body/settingEntrance"));
        RunFor(1.0);
        SettingDialog* dialog = Top<SettingDialog>();
        // A fatal ASSERT needs a void function, and this one returns a reference. The exception
        // ends the test as a failure instead of dereferencing null.
        if (!dialog) throw std::runtime_error("the settings dialog did not open");
        return *dialog->sceneObject().GetComponent<SettingView>();
    }

    platform::RecordingBrowser browser;
};

TEST_F(SettingsTest, EachSwitchIsStoredTheMomentItIsToggled) {
    struct Case {
        const char* button;
        const char* key;
        const char* service;
    };
    const Case cases[] = {
        {"musicBtn", "User.bMusic", "music"},
        {"soundBtn", "User.bSound", "sound"},
        {"vibrateBtn", "User.bVibrate", "shock"},
        {"colourMarksBtn", "Settings.colourMarks", "marks"},
    };
    SceneObject& panel = OpenPanel();
    auto* switches = panel.GetComponent<SettingControlSwitchView>();
    ASSERT_NE(switches, nullptr);
    // The colour marks reach the board views through their named event.
    EventMgr::On(Settings::kColourMarksChanged, BusHandler::Bind(this, 1, [this] {
                     // The setting is read when the event arrives, so the entry matches the
                     // expected one only if the new value is in place before the event is raised.
                     calls.push_back(std::string("marks ") + (Settings::ColourMarks() ? "on" : "off"));
                 }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MButton* button = nullptr;
        for (auto* b : panel.GetComponentsInChildren<MButton>())
            if (b->sceneObject().name() == c.button) button = b;
        ASSERT_NE(button, nullptr);
        // With nothing stored the switch counts as on, so in a fresh data folder the first click
        // is expected to turn it off.
        const bool before = PlayerPrefsOperator::GetBool(c.key, true);
        EXPECT_EQ(button->interactable(), before);
        Click(button->sceneObject());
        // In the store already, with nothing closed or destroyed.
        EXPECT_EQ(PlayerPrefsOperator::GetBool(c.key, before), !before);
        EXPECT_EQ(button->interactable(), !before);
        EXPECT_EQ(Count(std::string(c.service) + (before ? " off" : " on")), 1);
        // The button is not interactable in the off state, yet this click must still land and
        // switch it back on.
        Click(button->sceneObject());
        EXPECT_EQ(PlayerPrefsOperator::GetBool(c.key, !before), before);
    }
}

TEST_F(SettingsTest, AStoredSwitchStateIsWhatTheButtonShows) {
    // Stored before the panel is built and with no click afterwards, so the button can only have
    // its state from the store.
    DB::User().SetBMusic(false);
    SceneObject& panel = OpenPanel();
    auto* switches = panel.GetComponent<SettingControlSwitchView>();
    EXPECT_FALSE(switches->musicBtn->interactable());
    EXPECT_FALSE(panel.Find("Root/Body/musicBtnRow/musicBtn/On")->activeSelf());
    EXPECT_TRUE(panel.Find("Root/Body/musicBtnRow/musicBtn/Off")->activeSelf());
    EXPECT_TRUE(switches->soundBtn->interactable());
}

TEST_F(SettingsTest, QuitSavesTheStoreAndAsksTheAppToQuit) {
    SettingView& view = OpenDialog();
    ClickButton(view.quitBtn);
    EXPECT_EQ(Count("quit"), 1);
    // No write may still be pending once quit has been asked for, or the last changes could be
    // lost with the process.
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
}

TEST_F(SettingsTest, TheLinksOpenTheConfiguredAddressesInTheBrowser) {
    SettingView& view = OpenDialog();
    ClickButton(view.termsBtn);
    ClickButton(view.privacyBtn);
    // Changed while the dialog is open, so the next click has to read the address again and not
    // reuse one taken at opening.
    PlayerPrefsOperator::SetString(kTermsUrlSetting, "https://terms.example/v2?lang=en");
    ClickButton(view.termsBtn);
    // A stored address that is not a web page is refused by the browser, not handed on.
    PlayerPrefsOperator::SetString(kPrivacyUrlSetting, "--help");
    ClickButton(view.privacyBtn);
    // Four clicks leave three entries, in click order: the two defaults and the replaced terms
    // address. The last click adds none.
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{kDefaultTermsUrl, kDefaultPrivacyUrl,
                                                          "https://terms.example/v2?lang=en"}));
}

TEST_F(SettingsTest, ClearingTheAccountAsksFirstThenStartsAFreshMainScreen) {
    Seed(7, 2, 300);
    DB::User().SetStarNumber(12);
    DB::User().LevelStars.Add(3, 3, true);
    SettingView& view = OpenDialog();
    // Kept only to compare addresses at the end; it is not dereferenced after the screen is
    // replaced.
    SceneObject* screenBefore = SceneMgr::GetCurScene();

    ClickButton(view.btnCloseAccount);
    RunFor(0.6);
    TipDialog* tip = Top<TipDialog>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentTex->text(), "Language32");
    ClickButton(tip->noBtn);
    RunFor(0.6);
    EXPECT_EQ(DB::User().MaxLv(), 7) << "no keeps everything";

    ClickButton(view.btnCloseAccount);
    RunFor(0.6);
    // Fetched again because the first pointer belongs to the dialog that was answered with no.
    tip = Top<TipDialog>();
    ASSERT_NE(tip, nullptr);
    ClickButton(tip->yesBtn);
    RunFor(1.0);
    EXPECT_EQ(DB::User().MaxLv(), 1);
    EXPECT_EQ(DB::User().StarNumber(), 0);
    EXPECT_EQ(DB::User().LevelStars.Count(), 0u);
    // The values above could also come from a reset that writes defaults; these checks require the
    // keys themselves to be gone.
    EXPECT_FALSE(PlayerPrefsOperator::IsHave("User.maxLv"));
    EXPECT_FALSE(PlayerPrefsOperator::IsHave("User.levelStars"));
    EXPECT_FALSE(PlayerPrefsOperator::IsHave("Bag.money"));
    EXPECT_EQ(Top<SettingDialog>(), nullptr);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_NE(SceneMgr::GetCurScene(), screenBefore) << "the main screen is built again";
}

TEST_F(SettingsTest, TheLanguageButtonStepsToTheNextLanguageAndStoresIt) {
    SceneObject& panel = OpenPanel();
    auto* view = panel.GetComponent<SettingPanelView>();
    const std::string first = LanguageManager::Instance().Language();
    const std::string next = NextLanguage();
    ASSERT_NE(next, first) << "the shipped list has two languages";
    Click(view->languageBtn->sceneObject());
    EXPECT_EQ(LanguageManager::Instance().Language(), next);
    EXPECT_EQ(PlayerPrefsOperator::GetString(LanguageManager::LanguageIdentify), next);
    EXPECT_EQ(view->languageTex->text(), LanguageManager::Instance().Cfgs().at(next).describe);
    // With two languages the step wraps round: first to next, then next back to first.
    Click(view->languageBtn->sceneObject());
    EXPECT_EQ(LanguageManager::Instance().Language(), first);
}

}  // namespace
}  // namespace quillo::test
