// Pictures of the game screen at the two phone sizes, drawn by the software renderer and kept
// (QUILLO_SCREEN_SHOT_DIR) for a look: the first level with the tutorial's hand, level 7 while track is
// laid with the star bar part-filled, and the pause dialog. Each is checked where the HUD says its
// parts are.

#include <string>

#include "screens/ScreenPictures.h"

namespace quillo::test {
namespace {

class HudPictures : public ScreenPictures, public testing::WithParamInterface<glm::ivec2> {
protected:
    HudPictures() : ScreenPictures(GetParam()) {}
    // One picture a phone size: <name>-<width>x<height>.png.
    void Draw(const std::string& name) {
        DrawPicture(name + "-" + std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y));
    }
    static bool Near(glm::vec4 a, glm::vec4 b) { return ScreenPictures::Near(a, b, 0.12f); }
};

TEST_P(HudPictures, FirstLevelWithTheHand) {
    Open(1, 40);
    Draw("level1-hand");
    // The green face of the start button, the cream band behind the level label.
    EXPECT_TRUE(Near(PixelOf(Hud("_go"), {0.3f, 0.25f}), uikit::palette::kYes));
    EXPECT_TRUE(Near(PixelOf(Hud("TopBand"), {0.3f, 0.0f}), uikit::palette::kPaper));
    // The hand is on screen near its cell.
    auto* hand = CurrentGameView()->sceneObject().GetComponent<GameGudiance>();
    ASSERT_TRUE(hand->handShown());
    const glm::vec2 cell = CellOnScreen(hand->handCell());
    EXPECT_GT(cell.y, view().BoardArea().yMin());
    EXPECT_LT(cell.y, view().BoardArea().yMax());
}

// Level 51 is the board of chapter 2's seventh map ([8, 8, 6], budget 8).
TEST_P(HudPictures, LevelFiftyOneWhileLaying) {
    Seed(51, 5, 0, 0);
    Won(51);
    Open(51, 30);
    Drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 4}, {3, 5}, {3, 6}});
    // One piece more than three stars allow, away from the route.
    Level& level = *game().Level();
    for (int x = level.MapSize().x - 1; x >= 0 && level.UsedTrackNumber() < 7; --x)
        if (!level.GetNodeByIndex({x, 0})) Drag({{x, 0}});
    // Past the last threshold: the bar is part-filled and the third star is lost.
    StarView& bar = *Hud("_starView").GetComponent<StarView>();
    ASSERT_GT(bar.fill(), 0.0f);
    ASSERT_LT(bar.fill(), 1.0f);
    RunFor(0.5);
    Draw("level51-laying");
    EXPECT_TRUE(Near(PixelOf(Hud("_starView/Fill"), {-0.3f, 0.0f}), glm::vec4(1.0f, 0.78f, 0.30f, 1.0f)));
    EXPECT_FALSE(Near(PixelOf(Hud("_starView/Fill"), {0.3f, 0.0f}), glm::vec4(1.0f, 0.78f, 0.30f, 1.0f)));
}

TEST_P(HudPictures, ThePauseDialog) {
    Seed(5, 3);
    Won(5);
    Open(5, 30);
    Click("_pauseButton");
    RunFor(0.6);
    PauseDialog* pause = Top<PauseDialog>();
    ASSERT_NE(pause, nullptr);
    Draw("pause");
    EXPECT_TRUE(Near(PixelOf(pause->continueButton->sceneObject(), {0.3f, 0.25f}), uikit::palette::kYes));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HudPictures,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const testing::TestParamInfo<glm::ivec2>& param) {
                             return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
                         });

}  // namespace
}  // namespace quillo::test
