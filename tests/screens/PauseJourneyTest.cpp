// The pause dialog from the HUD and from Escape: continue, the close button, home, and a victory while
// it is open.

#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

class PauseJourney : public ScreenFixture {
protected:
    PauseJourney() {
        Seed(5, 3);
        Won(5);
        Open(5);
    }
    PauseDialog* OpenPause() {
        Click("_pauseButton");
        RunFor(0.5);
        return Top<PauseDialog>();
    }
};

TEST_F(PauseJourney, OpeningHidesTheBannerAndIsLogged) {
    ASSERT_NE(OpenPause(), nullptr);
    EXPECT_EQ(Count("HideBanner"), 1);
    EXPECT_EQ(Count("Level_GamePause"), 1);
}

TEST_F(PauseJourney, EscapeOpensAndASecondEscapeContinues) {
    view().PressPauseKey();
    RunFor(0.5);
    ASSERT_NE(Top<PauseDialog>(), nullptr);
    view().PressGoKey();  // the HUD under the dialog takes no keys
    EXPECT_FALSE(game().IsMoveing());
    view().PressPauseKey();
    RunFor(0.5);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(Count("interstitial pause"), 1);
    EXPECT_NE(game().Level(), nullptr);
}

TEST_F(PauseJourney, TheCloseButtonContinuesAndSaysSo) {
    PauseDialog* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    Click(pause->closeButton->sceneObject());
    RunFor(0.5);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(Count("Level_GamePauseClose Back"), 1);
    EXPECT_EQ(game().ResetTime(), 0);
}

TEST_F(PauseJourney, HomeUnloadsTheBoardBeforeTheAdvertAndTheSwitch) {
    PauseDialog* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    holdInterstitials = true;
    Click(pause->homeButton->sceneObject());
    EXPECT_EQ(game().Level(), nullptr);  // gone while the advert still holds up the switch
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    EXPECT_EQ(Count("Level_GamePauseClose Home"), 1);
    ASSERT_TRUE(heldAd);
    heldAd("succ");
    RunFor(1.5);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(BlackCutDialog::I(), nullptr);
    EXPECT_EQ(CurrentGameView(), nullptr);
    // Escape on the main screen is left to the program (it quits).
    EXPECT_FALSE(PressGameKey(GameKey::Escape));
}

TEST_F(PauseJourney, AWinWhileTheDialogIsOpenClosesIt) {
    ASSERT_NE(OpenPause(), nullptr);
    game().Win();
    RunFor(0.5);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    view().PressRestartKey();  // nothing to restart after a victory
    EXPECT_EQ(game().Status(), OperatingStatus::Win);
}

TEST_F(PauseJourney, ASecondPressWhileLeavingDoesNothing) {
    PauseDialog* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    holdInterstitials = true;
    Click(pause->continueButton->sceneObject());
    Click(pause->restartButton->sceneObject());
    EXPECT_EQ(Count("interstitial pause"), 1);
    EXPECT_EQ(Count("interstitial restart"), 0);
    heldAd("fail");
    RunFor(0.5);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(Energy(), 3);
}

}  // namespace
}  // namespace quillo::test
