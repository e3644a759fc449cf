// The board is framed between the HUD's bands: no cell lies under a HUD element at the phone sizes
// the game is made for, nor after the window changes size.

#include "platform/render/Camera.h"
#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

class BoardFraming : public ScreenFixture {
protected:
    // The screen bounds of every cell of the board (its tile, one unit square in the board plane).
    std::vector<platform::ui::Rect> CellRects() {
        std::vector<platform::ui::Rect> rects;
        platform::Camera& camera = GameCamera(runtime().scene());
        SceneObject* area = game().Roots().controlAreaRoot.Get();
        const glm::vec2 screen = ui().screenSize();
        for (size_t i = 0; i < area->ChildCount(); ++i) {
            const glm::vec3 c = area->Child(i)->position();
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (glm::vec2 d : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f),
                                glm::vec2(-0.5f, 0.5f)}) {
                const glm::vec2 p(camera.WorldToScreenPoint(c + glm::vec3(d, 0.0f), screen));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            rects.push_back(platform::ui::Rect::MinMax(lo, hi));
        }
        return rects;
    }
    platform::ui::Rect BandRect(const char* band) {
        return Hud(band).GetComponent<platform::ui::RectTransform>()->ScreenRect();
    }
    void ExpectClear(const std::string& what) {
        const glm::vec2 screen = ui().screenSize();
        const platform::ui::Rect top = BandRect("TopBand"), bottom = BandRect("BottomBand");
        const std::vector<platform::ui::Rect> cells = CellRects();
        ASSERT_FALSE(cells.empty());
        for (const platform::ui::Rect& cell : cells) {
            EXPECT_GE(cell.yMin(), top.yMax() - 0.5f) << what;
            EXPECT_LE(cell.yMax(), bottom.yMin() + 0.5f) << what;
            EXPECT_GE(cell.xMin(), -0.5f) << what;
            EXPECT_LE(cell.xMax(), screen.x + 0.5f) << what;
        }
    }
};

TEST_F(BoardFraming, NoCellUnderTheHudAtEachSizeAndAfterAResize) {
    Seed(8, 5);
    const glm::vec2 sizes[] = {
        {540.0f, 960.0f}, {1080.0f, 1920.0f}, {900.0f, 1000.0f}, {600.0f, 1400.0f}, {1600.0f, 900.0f}};
    for (std::int32_t level : {1, 8}) {
        Won(level);
        SetScreen(sizes[0]);
        Open(level, 2);
        for (glm::vec2 size : sizes) {
            SetScreen(size);
            Step(2);  // the HUD notices the new size on its next frame
            ExpectClear("level " + std::to_string(level) + " at " + std::to_string(int(size.x)) + "x" +
                        std::to_string(int(size.y)));
        }
    }
}

TEST_F(BoardFraming, TheBoardFillsTheFreeSpaceRatherThanShrinkingAway) {
    Won(1);
    SetScreen({1080.0f, 1920.0f});
    Open(1, 2);
    const platform::ui::Rect area = view().BoardArea();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const platform::ui::Rect& cell : CellRects()) {
        lo = glm::min(lo, cell.min());
        hi = glm::max(hi, cell.max());
    }
    // The board and its margin fit the free space in one direction at least: the board itself takes
    // more than half of it.
    EXPECT_GT(std::max((hi.x - lo.x) / area.width, (hi.y - lo.y) / area.height), 0.5f);
}

}  // namespace
}  // namespace quillo::test
