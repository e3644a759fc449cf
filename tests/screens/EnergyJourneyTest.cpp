// Energy on the way into a level and on restarts, from the main screen's play button, the HUD's
// restart button and the pause dialog; and a level that fails to load after its energy was taken.

#include <stdexcept>
#include <string>

#include "economy/ConfigManager.h"
#include "platform/FileWriter.h"
#include "screens/ScreenFixture.h"
#include "screens/shared/SharedLevelStore.h"
#include "screens/shared/SharedLevelsDialog.h"
#include "ui/UISeams.h"

namespace quillo::test {
namespace {

// The configuration row that fixed level `level` plays.
cfgLevelData& ConfigRowOfLevel(std::int32_t level) {
    const std::int32_t id = ConfigManager::cfgLevelFixed()[static_cast<std::size_t>(level) - 1].LevelId;
    for (cfgLevelData& row : ConfigManager::cfgLevelData())
        if (row.Id == id) return row;
    throw std::logic_error("no configuration row for level " + std::to_string(level));
}

class EnergyJourney : public ScreenFixture {
protected:
    void OpenMainScreen() {
        ASSERT_NE(SceneMgr::LoadScene(kMainScene), nullptr);
        Step(20);
    }
    void PressPlay() {
        Click(Hud("pContentView/tfContent/HomePanel/playButton"));
        RunFor(1.0);  // the fade to black, the switch and the load
    }
    // Starts the run and waits for the restart button.
    void StartAndWait() {
        Click("_go");
        RunFor(3.2);
        ASSERT_TRUE(Visible("_restart"));
    }
};

TEST_F(EnergyJourney, PlayAndRestartEachCostOneThenTheOfferOpens) {
    Seed(4, 2);
    Won(4);  // no tutorial in the way
    OpenMainScreen();
    PressPlay();
    ASSERT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    ASSERT_NE(game().Level(), nullptr);
    EXPECT_EQ(Energy(), 1);
    EXPECT_TRUE(Visible("_energyObject"));
    EXPECT_EQ(TextOf("_energyObject/Number"), "1/5");
    EXPECT_EQ(TextOf("_restart/Face/Cost/_costLife"), "-1");

    StartAndWait();
    Click("_restart");
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(game().ResetTime(), 1);
    EXPECT_FALSE(game().IsMoveing());  // a fresh board
    EXPECT_EQ(Count("interstitial restart"), 1);
    EXPECT_TRUE(Visible("_go"));
    EXPECT_EQ(TextOf("_energyObject/Number"), "0/5");

    StartAndWait();
    Click("_restart");
    EXPECT_EQ(Count("energy offer"), 1);
    EXPECT_EQ(game().ResetTime(), 1);  // nothing restarted
    EXPECT_TRUE(game().IsMoveing());
    EXPECT_EQ(DB::Bag().Energy(), 0);
}

TEST_F(EnergyJourney, ASharedLevelIsFreeToStartAndToRestart) {
    Seed(6, 0);
    // The fifth level's code, kept as an import keeps it.
    ASSERT_TRUE(platform::WriteFileUnder(runtime().resources().dataDir(), "shared/a.json",
                                         SharedLevelRecordText("4MNW820G310054R7HS1TJ00", 1))
                    .ok);
    OpenMainScreen();
    Click(Hud("pContentView/tfContent/HomePanel/sharedButton"));
    RunFor(0.5);
    SharedLevelsDialog* list = Top<SharedLevelsDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->levels().size(), 1u);
    ClickButton(list->rows[0].play);
    RunFor(1.0);
    ASSERT_EQ(SceneMgr::GetCurSceneName(), kGameScene);
    ASSERT_TRUE(game().IsShared());
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(TextOf("_levelInfo"), UILanguage::Get("Main_Shared"));
    // The restart shows no price and takes none, from the HUD and from the pause dialog.
    EXPECT_FALSE(Hud("_restart/Face/Cost").activeSelf());
    StartAndWait();
    Click("_restart");
    EXPECT_EQ(game().ResetTime(), 1);
    EXPECT_TRUE(game().IsShared());
    EXPECT_FALSE(game().IsMoveing());
    Click("_pauseButton");
    RunFor(0.5);
    PauseDialog* pause = Top<PauseDialog>();
    ASSERT_NE(pause, nullptr);
    ClickButton(pause->restartButton);
    RunFor(0.5);
    EXPECT_EQ(game().ResetTime(), 2);
    EXPECT_TRUE(game().IsShared());
    EXPECT_EQ(Count("energy offer"), 0);
    EXPECT_EQ(Energy(), 0);
    // The pause events name levels of the tables: a shared level reports none.
    EXPECT_EQ(Count("Level_GamePause"), 0);
    EXPECT_EQ(Count("Level_GamePauseClose Replay"), 0);
}

TEST_F(EnergyJourney, PlayWithoutEnergyOpensTheOfferAndStaysOnTheMainScreen) {
    Seed(4, 0);
    OpenMainScreen();
    Click(Hud("pContentView/tfContent/HomePanel/playButton"));
    RunFor(1.0);
    EXPECT_EQ(Count("energy offer"), 1);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_EQ(game().Level(), nullptr);
}

TEST_F(EnergyJourney, BelowTheEnergyLevelPlayingIsFree) {
    Seed(2, 0);
    OpenMainScreen();
    PressPlay();
    EXPECT_NE(game().Level(), nullptr);
    EXPECT_EQ(Energy(), 0);
    EXPECT_FALSE(Visible("_energyObject"));
}

TEST_F(EnergyJourney, ALevelThatDoesNotLoadGivesTheEnergyBackAndReturnsToTheMainScreen) {
    Seed(5, 3);
    ConfigRowOfLevel(5).LevelShape = "Chapter2/NoSuchLevel";
    OpenMainScreen();
    PressPlay();
    EXPECT_EQ(Energy(), 3);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_NE(Top<TipDialog>(), nullptr);
    EXPECT_EQ(BlackCutDialog::I(), nullptr);  // the fade is gone: nothing covers the screen
    EXPECT_EQ(game().Level(), nullptr);
}

TEST_F(EnergyJourney, ARestartThatDoesNotLoadGivesTheEnergyBackAndKeepsTheBoard) {
    Seed(5, 2);
    Won(5);
    Open(5);
    StartAndWait();
    ConfigRowOfLevel(5).LevelShape = "Chapter2/NoSuchLevel";
    Click("_restart");
    EXPECT_EQ(Energy(), 2);
    EXPECT_NE(Top<TipDialog>(), nullptr);
    ASSERT_NE(game().Level(), nullptr);
    EXPECT_EQ(game().ResetTime(), 0);
}

TEST_F(EnergyJourney, PauseRestartWithExactlyTheCostLeavesNothing) {
    Seed(5, 1);
    Won(5);
    Open(5);
    Click("_pauseButton");
    PauseDialog* pause = Top<PauseDialog>();
    ASSERT_NE(pause, nullptr);
    RunFor(0.5);  // the opening animation
    Click(pause->restartButton->sceneObject());
    RunFor(0.5);
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(game().ResetTime(), 1);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(Count("Level_GamePauseClose Replay"), 1);
}

TEST_F(EnergyJourney, PauseRestartWithoutEnergyWaitsForTheOffer) {
    Seed(5, 0);
    Won(5);
    Open(5);
    Click("_pauseButton");
    RunFor(0.5);
    Click(Top<PauseDialog>()->restartButton->sceneObject());
    ASSERT_EQ(Count("energy offer"), 1);
    EXPECT_NE(Top<PauseDialog>(), nullptr);  // it stays while the offer is open
    // The offer brings energy: the restart goes ahead.
    EnergyMgr::Instance().ModifyEnergy(2, true, "Ad");
    energyOfferClosed(true);
    RunFor(0.5);
    EXPECT_EQ(Energy(), 1);
    EXPECT_EQ(game().ResetTime(), 1);
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
}

TEST_F(EnergyJourney, AnOfferThatClosesAfterAWinRestartsNothing) {
    Seed(5, 0);
    Won(5);
    Open(5);
    Click("_pauseButton");
    RunFor(0.5);
    Click(Top<PauseDialog>()->restartButton->sceneObject());
    ASSERT_TRUE(energyOfferClosed);
    game().Win();
    EnergyMgr::Instance().ModifyEnergy(2, true, "Ad");
    energyOfferClosed(true);
    RunFor(0.5);
    EXPECT_EQ(game().ResetTime(), 0);
    EXPECT_EQ(game().Status(), OperatingStatus::Win);
    EXPECT_EQ(Energy(), 2);
}

}  // namespace
}  // namespace quillo::test
