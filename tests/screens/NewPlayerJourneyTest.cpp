// A new player on the first level, clicking the HUD with the mouse: the tutorial's hand, its gate on
// the start, pause and tool buttons, and the restart button that comes a while after the start.

#include <algorithm>

#include "gameplay/core/BoardSpace.h"
#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

class NewPlayerJourney : public ScreenFixture {
protected:
    // The clock of the hand starts with the level: no frames run after the load.
    NewPlayerJourney() { Open(1, 0); }
    GameGudiance& hand() { return *CurrentGameView()->sceneObject().GetComponent<GameGudiance>(); }
};

TEST_F(NewPlayerJourney, FirstLookShowsTheLevelTheBudgetAndAFullStarBar) {
    Step(20);
    EXPECT_EQ(TextOf("_levelInfo"), "1-1");
    EXPECT_TRUE(Visible("_trackCreateButton/Selected"));
    EXPECT_FALSE(Visible("_deletedTrackButton/Selected"));
    EXPECT_EQ(TextOf("_trackCreateButton/Number"), std::to_string(game().Level()->TrackNumber()));
    EXPECT_FALSE(Visible("_propTrackButton"));  // below the prop level
    EXPECT_FALSE(Visible("_energyObject"));     // energy is not counted yet
    EXPECT_FLOAT_EQ(Hud("_starView").GetComponent<StarView>()->fill(), 1.0f);
    EXPECT_TRUE(Visible("_go"));
    EXPECT_FALSE(Visible("_restart"));
}

TEST_F(NewPlayerJourney, TheHandSlidesAlongTheTutorialCellsHalfASecondACell) {
    ASSERT_TRUE(hand().handShown());
    EXPECT_EQ(hand().handCell(), Vec2i(2, 0));
    EXPECT_TRUE(hand().trailOn());
    RunFor(1.0);
    EXPECT_EQ(hand().handCell(), Vec2i(2, 2));
    // The hand's fingertip is on the cell: its origin sits below and to the right.
    const Vec3 p = hand().hand()->localPosition();
    const Vec3 cell = BoardSpace::ForMap(game().Level()->MapSize().x, game().Level()->MapSize().y)
                          .GetPositionLocal(hand().handCell());
    EXPECT_NEAR(p.x - cell.x, GameGudiance::kOffsetX, 0.05f);
    EXPECT_NEAR(p.y - cell.y, GameGudiance::kOffsetY, 0.05f);
    EXPECT_FLOAT_EQ(p.z, GameGudiance::kDepth);
    // After the last cell the slide starts over.
    RunFor(1.0);
    EXPECT_EQ(hand().handCell(), Vec2i(2, 0));
}

TEST_F(NewPlayerJourney, StartPauseAndToolsDoNothingUntilTheDragIsDone) {
    Step(20);  // the screen takes input once its cross-fade is over
    Click("_go");
    Click("_pauseButton");
    Click("_deletedTrackButton/Button");
    view().PressGoKey();
    view().PressPauseKey();
    EXPECT_FALSE(game().IsMoveing());
    EXPECT_EQ(Top<PauseDialog>(), nullptr);
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    EXPECT_TRUE(Visible("_go"));

    Drag({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
    EXPECT_FALSE(tutorial().HasGuidance());
    EXPECT_FALSE(hand().handShown());
    EXPECT_EQ(TextOf("_trackCreateButton/Number"), std::to_string(game().Level()->TrackNumber()));
    EXPECT_LT(game().Level()->TrackNumber(), 5);

    Click("_go");
    EXPECT_TRUE(game().IsMoveing());
    EXPECT_FALSE(Visible("_go"));
}

TEST_F(NewPlayerJourney, TheRestartButtonComesThreeSecondsAfterTheStart) {
    Step(20);  // the screen takes input once its cross-fade is over
    Drag({{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    Click("_go");
    RunFor(2.9);
    EXPECT_FALSE(Visible("_restart"));
    view().PressRestartKey();  // R does nothing while the button is hidden
    EXPECT_EQ(game().ResetTime(), 0);
    RunFor(0.2);
    EXPECT_TRUE(Visible("_restart"));
}

TEST_F(NewPlayerJourney, ButtonsPlayTheirSoundThroughTheAudioSeam) {
    Step(20);      // the screen takes input once its cross-fade is over
    Click("_go");  // refused by the tutorial, but pressed all the same
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button"), sounds.end());
}

}  // namespace
}  // namespace quillo::test
