// The hint on the game screen: H (or the button) asks, the solve runs over the next frames, then the
// ghost piece stands on its cell with the hint's line under the top band; laying a piece takes both
// away, and the button goes once the run starts.

#include "gameplay/view/LevelView.h"
#include "screens/ScreenFixture.h"
#include "solver/HintRunner.h"

namespace quillo::test {
namespace {

class HintOnScreen : public ScreenFixture {
protected:
    HintOnScreen() { InstallHints(context); }

    SceneObject* Ghost() {
        platform::SceneObject* root = game().Roots().trackRoot.Get();
        return root ? root->Find("HintGhost") : nullptr;
    }
    // Frames until the asked hint is shown, at most a few simulated seconds.
    const Hint* WaitForHint() {
        HintRunner* runner = HintRunner::OfGameScreen();
        for (int frame = 0; frame < 600 && runner && runner->Pending(); ++frame)
            Step();
        return runner && runner->Shown() ? &*runner->Shown() : nullptr;
    }
};

TEST_F(HintOnScreen, TheHintShowsAGhostPieceAndGoesWhenThePlayerLays) {
    Seed(5, 2);
    Won(5);
    Open(5);
    EXPECT_TRUE(Visible("_hintButton"));
    EXPECT_FALSE(Visible("_hintText"));
    PressGameKey(GameKey::Hint);
    const Hint* hint = WaitForHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->kind, Hint::Kind::Lay);
    EXPECT_TRUE(Visible("_hintText"));
    EXPECT_EQ(TextOf("_hintText"), hint->Text());
    SceneObject* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);

    // The hinted step itself, by the mouse.
    Drag(hint->step->cells);
    EXPECT_EQ(Ghost(), nullptr);
    EXPECT_FALSE(Visible("_hintText"));

    // A second hint comes at once: the level is solved already.
    Click("_hintButton");
    EXPECT_FALSE(HintRunner::OfGameScreen()->Pending());
    ASSERT_TRUE(HintRunner::OfGameScreen()->Shown());
    EXPECT_TRUE(Visible("_hintText"));

    PressGameKey(GameKey::Space);
    EXPECT_FALSE(Visible("_hintButton"));
    EXPECT_FALSE(Visible("_hintText"));
}

}  // namespace
}  // namespace quillo::test
