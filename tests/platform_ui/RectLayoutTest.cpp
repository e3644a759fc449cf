/*
 * Checks the arithmetic that turns anchors, pivot, size and anchored position into screen rects,
 * and back from screen points into local ones. Layout values use canvas units with y up, while
 * screen rects are measured in pixels from the top left with y down, so vertical positions flip
 * between the two. The canvas scaler ties both together by choosing a scale from the window and
 * the 1080 x 1920 reference. Tables cover the static cases; the other tests move, reparent, resize
 * or turn a rect and check that what should stay fixed does.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"

namespace quillo::platform::ui::test {
namespace {

class RectLayoutTest : public UIFixture {};

struct LayoutCase {
    const char* name;
    // The size is the anchors' span of the parent plus sizeDelta, so a stretched rect has a
    // negative delta where it is inset. The anchored position is the pivot's offset from its
    // reference point between the anchors.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect at540x960;    // screen rect on a 540 x 960 window (canvas 1080 x 1920, half scale)
    Rect at1080x2400;  // screen rect on a taller 1080 x 2400 window (canvas 1080 x 2400)
};

// Traced for the bottom bar: the width is 1080 - 40 = 1040 and the lower edge is 30 above the
// bottom. On the 2400-high canvas its top is at 2400 - 30 - 150 = 2220. On the half-scale window
// it is (1920 - 180) / 2 = 870, with a size of 520 x 75.
const LayoutCase kLayoutCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     {220, 455, 100, 50},
     {440, 1150, 200, 100}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}, {5, 10, 100, 50}, {10, 20, 200, 100}},
    {"bottom bar stretched across",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {-40, 150},
     {0, 30},
     {10, 870, 520, 75},
     {20, 2220, 1040, 150}},
    {"inset on all sides",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-100, -200},
     {0, 0},
     {25, 50, 490, 860},
     {50, 100, 980, 2200}},
    {"right edge, pivot right",
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {300, 300},
     {-10, 0},
     {385, 405, 150, 150},
     {770, 1050, 300, 300}},
};

TEST_F(RectLayoutTest, AnchorsAndPivotPlaceTheRectAndFollowTheWindow) {
    // The rects are built under this window and kept through the next size change, so the second
    // loop tests an update and not a fresh layout.
    ui.SetScreenSize({540, 960});
    std::vector<RectTransform*> rects;
    for (const auto& c : kLayoutCases)
        rects.push_back(MakeRect(c.name, Layer(UILayer::Main), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta,
                                 c.anchored));
    for (size_t i = 0; i < rects.size(); ++i) {
        // Names the case in a failure message, as the loop itself gives just an index.
        SCOPED_TRACE(kLayoutCases[i].name);
        ExpectRectNear(rects[i]->ScreenRect(), kLayoutCases[i].at540x960);
    }
    ui.SetScreenSize({1080, 2400});
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(kLayoutCases[i].name);
        ExpectRectNear(rects[i]->ScreenRect(), kLayoutCases[i].at1080x2400);
        EXPECT_EQ(rects[i]->anchoredPosition(), kLayoutCases[i].anchored) << "the window change kept it";
    }
}

TEST_F(RectLayoutTest, ChildLaysOutInItsParentsRect) {
    // A 400 x 200 panel whose pivot is its lower-left corner, and a child in its upper-right quarter.
    auto* panel =
        MakeRect("panel", Layer(UILayer::Main), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0});
    auto* child =
        MakeRect("child", &panel->sceneObject(), {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {5, 0});
    // The quarter is 200 x 100 and sizeDelta takes 20 off both sides. The centre moves 5 to the
    // right of x 840, so the rect starts at 845 - 90 = 755.
    EXPECT_EQ(child->size(), glm::vec2(180, 80));
    // Panel covers screen x 540..940, y 760..960; the quarter is x 740..940, y 760..860.
    ExpectRectNear(child->ScreenRect(), {755, 770, 180, 80});
    // The panel's pivot is its left edge, so it grows to the right: the quarter is now x
    // 840..1140, and the child is 300 - 20 = 280 wide around 995.
    panel->SetSizeDelta({600, 200});
    ExpectRectNear(child->ScreenRect(), {855, 770, 280, 80});
}

TEST_F(RectLayoutTest, MovingTheObjectMovesTheRectAndTheAnchoredPositionFollows) {
    auto* r = MakeRect("r", Layer(UILayer::Main), {0, 1}, {0, 1}, {0, 1}, {100, 100}, {50, -50});
    // The object is moved directly, past the rect's own setters, so the anchored position has to
    // be worked out again: -50 + 200 = 150.
    r->sceneObject().SetLocalPosition(r->sceneObject().localPosition() + glm::vec3(0, 200, 0));
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(50, 150));
    // The top edge is now 150 above the window. ScreenRect reports that as a negative y and does
    // not clip it.
    ExpectRectNear(r->ScreenRect(), {50, -150, 100, 100});
}

TEST_F(RectLayoutTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    auto* r =
        MakeRect("r", Layer(UILayer::Main), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {30, 40});
    // Keeping the numbers means that the rect jumps: its centre is now 30 right of and 40 above
    // the lower-left corner, at screen (30, 1880).
    r->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(30, 40));
    ExpectRectNear(r->ScreenRect(), {-20, 1830, 100, 100});
    // The lower-left corner takes the place of the centre at (30, 1880), so the rect moves by half
    // its size and its top is at 1880 - 100 = 1780.
    r->SetPivot({0, 0});
    ExpectRectNear(r->ScreenRect(), {30, 1780, 100, 100});
}

TEST_F(RectLayoutTest, ANewParentKeepsTheAnchoredPosition) {
    // Built away from the UI, as a template is, then parented under a layer.
    SceneObject* o = scene.CreateObject("dialog");
    auto* r = o->AddComponent<RectTransform>();
    // Set takes the anchors, pivot, size and anchored position while there is no parent rect to
    // measure against. The values must hold until a parent gives them a place.
    r->Set({0, 1}, {0, 1}, {0, 1}, {300, 100}, {20, -30});
    o->SetParent(Layer(UILayer::Top));
    EXPECT_EQ(r->anchoredPosition(), glm::vec2(20, -30));
    ExpectRectNear(r->ScreenRect(), {20, 30, 300, 100});
}

TEST_F(RectLayoutTest, OffsetsAndStretch) {
    auto* r = MakeRect("r", Layer(UILayer::Main), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Offsets are distances of the corners from their anchors. The lower-left corner goes in by
    // (10, 20) and the upper-right by (-30, -40), leaving 1080 - 40 by 1920 - 60.
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    // Read back after both setters, so that setting one corner is seen not to move the other.
    EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->offsetMax(), glm::vec2(-30, -40));
    ExpectRectNear(r->ScreenRect(), {10, 40, 1040, 1860});
    r->Stretch();
    ExpectRectNear(r->ScreenRect(), {0, 0, 1080, 1920});
}

TEST_F(RectLayoutTest, ScreenPointsMapIntoRotatedAndScaledRects) {
    // A 200 x 100 rect at the screen centre, turned a quarter turn: it now stands 100 wide, 200 tall.
    auto* r =
        MakeRect("r", Layer(UILayer::Main), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    r->sceneObject().SetLocalEulerAngles({0, 0, 90});
    // 90 pixels up stays inside the standing rect, which reaches 100 from the centre; 90 pixels to
    // the right does not, as it reaches just 50 that way.
    EXPECT_TRUE(r->ContainsScreenPoint({540, 960 - 90}));
    EXPECT_FALSE(r->ContainsScreenPoint({540 + 90, 960}));
    ExpectRectNear(r->ScreenRect(), {490, 860, 100, 200});
    glm::vec2 local;
    ASSERT_TRUE(r->ScreenToLocal({540, 960 - 90}, local));
    // The quarter turn points the rect's own x axis up the screen, so 90 pixels above the centre
    // is 90 along local x.
    EXPECT_NEAR(local.x, 90, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);

    // Collapsed to no height (a toast before it opens): nothing maps into it.
    r->sceneObject().SetLocalEulerAngles({0, 0, 0});
    // A zero scale cannot be undone, so no local point exists. The mapping must report failure
    // instead of dividing by zero, even for the rect's own centre.
    r->sceneObject().SetLocalScale({1, 0, 1});
    EXPECT_FALSE(r->ScreenToLocal({540, 960}, local));
    EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));
}

// The canvas is the window divided by scaleFactor, and scaleX and scaleY are the canvas relative
// to the reference resolution.
struct ScaleCase {
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float scaleFactor;
    glm::vec2 canvas;
    float scaleX, scaleY;
};

// For 1920 x 1080 the ratios to the reference are 1.7778 and 0.5625. Expand takes the smaller, so
// the canvas is at least the reference size; Shrink takes the larger. Matching blends the two
// ratios on a logarithmic scale: for 1 and 1.25 at 0.5 that is the square root of 1.25, about
// 1.118.
const ScaleCase kScaleCases[] = {
    {{540, 960}, ScreenMatchMode::Expand, 0, 0.5f, {1080, 1920}, 1, 1},
    {{1080, 2400}, ScreenMatchMode::Expand, 0, 1, {1080, 2400}, 1, 1.25f},
    {{1920, 1080}, ScreenMatchMode::Expand, 0, 0.5625f, {3413.333f, 1920}, 3.160494f, 1},
    {{1920, 1080}, ScreenMatchMode::Shrink, 0, 1.777778f, {1080, 607.5f}, 1, 0.316406f},
    {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0, 1, {1080, 2400}, 1, 1.25f},
    {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f, {864, 1920}, 0.8f, 1},
    {{1080, 2400},
     ScreenMatchMode::MatchWidthOrHeight,
     0.5f,
     1.118034f,
     {965.981f, 2146.625f},
     0.894427f,
     1.118034f},
};

TEST_F(RectLayoutTest, CanvasScalesWithTheWindowAndReportsTheMeasure) {
    auto* scaler = ui.sceneObject().GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1080, 1920));
    for (const auto& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode "
                                        << static_cast<int>(c.mode) << " match " << c.match);
        // Mode, match and window size are all set before measuring, so no row is checked against a
        // setting left by the row before.
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        ui.SetScreenSize(c.screen);
        const CanvasMeasure m = MeasureCanvas(ui.mainCanvas());
        EXPECT_NEAR(m.scaleFactor, c.scaleFactor, 1e-3);
        // The canvas sizes in the table are rounded, so the tolerance here is wider than for the
        // factors.
        EXPECT_NEAR(m.width, c.canvas.x, 0.05);
        EXPECT_NEAR(m.height, c.canvas.y, 0.05);
        EXPECT_NEAR(m.widthH, c.canvas.x / 2, 0.05);
        EXPECT_NEAR(m.scaleX, c.scaleX, 1e-3);
        EXPECT_NEAR(m.scaleY, c.scaleY, 1e-3);
        EXPECT_NEAR(m.scaleMin, std::min(c.scaleX, c.scaleY), 1e-3);
        EXPECT_NEAR(m.scaleMax, std::max(c.scaleX, c.scaleY), 1e-3);
        // Every layer covers the whole window.
        for (UILayer layer : {UILayer::Down, UILayer::Main, UILayer::Top, UILayer::Super})
            ExpectRectNear(Layer(layer)->GetComponent<RectTransform>()->ScreenRect(),
                           {0, 0, c.screen.x, c.screen.y}, 0.05f);
    }
}

TEST_F(RectLayoutTest, UIRootIsOnePersistentRootWithTheLayersInOrder) {
    EXPECT_EQ(&UIRoot::Get(scene), &ui);
    SceneObject& root = ui.sceneObject();
    EXPECT_EQ(root.name(), "Main Canvas");
    EXPECT_TRUE(scene.IsPersistent(&root));
    // Asserted before the children are read by index. Their order is also the drawing order, from
    // back to front.
    ASSERT_EQ(root.ChildCount(), 4u);
    EXPECT_EQ(root.Child(0)->name(), "DownRootUI");
    EXPECT_EQ(root.Child(1)->name(), "MainRootUI");
    EXPECT_EQ(root.Child(2)->name(), "TopRootUI");
    EXPECT_EQ(root.Child(3)->name(), "SuperRootUI");
    EXPECT_EQ(scene.Find("Main Canvas/MainRootUI"), Layer(UILayer::Main));
    // The root is persistent and must survive this. Find then has to return the same object as
    // before, with its layers intact.
    scene.UnloadScene();
    EXPECT_EQ(UIRoot::Find(scene), &ui);
}

}  // namespace
}  // namespace quillo::platform::ui::test
