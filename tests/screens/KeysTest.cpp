// The keys stand for the HUD's buttons: Space the start button (with its tutorial gate), R the restart
// button only while it is shown (with its energy cost), Escape the pause dialog.

#include "screens/ScreenFixture.h"
#include "screens/victory/VictoryDialog.h"

namespace quillo::test {
namespace {

class Keys : public ScreenFixture {};

TEST_F(Keys, SpaceStartsOnlyWhenTheStartButtonWould) {
    Open(1);  // a tutorial level
    EXPECT_TRUE(PressGameKey(GameKey::Space));
    EXPECT_FALSE(game().IsMoveing());
    Drag({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
    PressGameKey(GameKey::Space);
    EXPECT_TRUE(game().IsMoveing());
    EXPECT_FALSE(Visible("_go"));
}

TEST_F(Keys, RRestartsOnlyWhileTheRestartButtonIsShownAndPaysForIt) {
    Seed(5, 2);
    Won(5);
    Open(5);
    PressGameKey(GameKey::R);
    EXPECT_EQ(game().ResetTime(), 0);
    PressGameKey(GameKey::Space);
    RunFor(3.2);
    PressGameKey(GameKey::R);
    EXPECT_EQ(game().ResetTime(), 1);
    EXPECT_EQ(Energy(), 1);
}

TEST_F(Keys, RAfterAVictoryDoesNothing) {
    Seed(5, 2);
    Won(5);
    Open(5);
    PressGameKey(GameKey::Space);
    RunFor(3.2);
    game().Win();
    Step();
    ASSERT_NE(Top<VictoryDialog>(), nullptr);  // the victory dialog covers the HUD
    PressGameKey(GameKey::R);
    view()._restart->ClickSelf();  // and the button itself ignores a press after a win
    EXPECT_EQ(game().ResetTime(), 0);
    EXPECT_EQ(Energy(), 2);
}

}  // namespace
}  // namespace quillo::test
