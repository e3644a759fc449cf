/*
 * Checks which graphic a screen point hits, and that the draw list follows the same tree with its
 * group opacities. Most scenes stack images on one spot and then change a property, so the name
 * returned for that spot tells which image is now in front. Hits depend on canvas sorting order,
 * layer, sibling order, raycast flags, groups and masks, while opacity plays no part. The changes
 * are made directly on live objects and take effect in the next query, without a frame being run
 * in between.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace quillo::platform::ui::test {
namespace {

class RaycastTest : public UIFixture {
protected:
    // Images made by At are centred here, so at their default size they cover 450..550 on both
    // axes and stacking alone decides the hit.
    static constexpr glm::vec2 kSpot{500, 500};
    Image* At(const std::string& name, SceneObject* parent, glm::vec2 size = {100, 100}) {
        return MakeImageAt(name, parent, kSpot, size);
    }
    // Gives the name of the object hit, or an empty string when nothing is there.
    std::string HitAtSpot() { return HitName(kSpot.x, kSpot.y); }
};

TEST_F(RaycastTest, LayersAreHitFrontToBack) {
    Image* down = At("down", Layer(UILayer::Down));
    Image* main = At("main", Layer(UILayer::Main));
    Image* top = At("top", Layer(UILayer::Top));
    Image* super = At("super", Layer(UILayer::Super));
    EXPECT_EQ(HitAtSpot(), "super");
    // The front image is taken away in a different way at each step: an inactive object here, then
    // a graphic that is no raycast target, then a disabled component.
    super->sceneObject().SetActive(false);
    EXPECT_EQ(HitAtSpot(), "top");
    top->SetRaycastTarget(false);
    EXPECT_EQ(HitAtSpot(), "main");
    main->SetEnabled(false);
    EXPECT_EQ(HitAtSpot(), "down");
    (void)down;
    EXPECT_EQ(HitName(900, 900), "") << "nothing there";
}

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Image* first = At("first", Layer(UILayer::Main));
    Image* second = At("second", Layer(UILayer::Main));
    EXPECT_EQ(HitAtSpot(), "second");
    // Index 0 puts second below first, showing that the order comes from the current sibling
    // positions and not from creation.
    second->sceneObject().SetSiblingIndex(0);
    EXPECT_EQ(HitAtSpot(), "first");
    // A child is drawn over its parent, but under its parent's later siblings.
    MakeRect("child", &second->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {0, 0})
        ->sceneObject()
        .AddComponent<Image>();
    EXPECT_EQ(HitAtSpot(), "first");
    // Moving first to the bottom lifts second above it, and second takes its child along.
    first->sceneObject().SetSiblingIndex(0);
    EXPECT_EQ(HitAtSpot(), "child");
    // The child covers x 490..510, so x 530 misses it but is still inside its parent's 450..550.
    EXPECT_EQ(HitName(kSpot.x + 30, kSpot.y), "second");
}

TEST_F(RaycastTest, TransparentGraphicsStillTakeThePointer) {
    At("behind", Layer(UILayer::Main));
    Image* glass = At("glass", Layer(UILayer::Top), {1080, 1920});
    // Zero alpha hides the image but keeps it as a target, so an invisible full-screen graphic can
    // hold back touches meant for what lies behind.
    glass->SetAlpha(0.0f);
    EXPECT_EQ(HitAtSpot(), "glass");
    auto* group = glass->sceneObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    EXPECT_EQ(HitAtSpot(), "glass") << "a fully faded group still blocks";
}

TEST_F(RaycastTest, GroupsThatDoNotBlockLetThePointerThrough) {
    At("behind", Layer(UILayer::Main));
    SceneObject* dialog = Layer(UILayer::Top);
    auto* group = dialog->AddComponent<CanvasGroup>();
    Image* front = At("front", dialog);
    Image* nested = MakeImageAt("nested", dialog, {800, 800}, {100, 100});
    EXPECT_EQ(HitAtSpot(), "front");

    // The group sits on the layer, so this lets the pointer through both front and nested. At
    // (800, 800) there is nothing behind them, hence the empty name.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitAtSpot(), "behind");
    EXPECT_EQ(HitName(800, 800), "");

    // A group that ignores its parents' groups takes the pointer again.
    auto* own = nested->sceneObject().AddComponent<CanvasGroup>();
    // The nested image is now judged by its own group alone, which still blocks; the parent's
    // setting no longer reaches it.
    own->ignoreParentGroups = true;
    EXPECT_EQ(HitName(800, 800), "nested");
    // A disabled group has no effect.
    group->SetEnabled(false);
    EXPECT_EQ(HitAtSpot(), "front");
    (void)front;
}

TEST_F(RaycastTest, RectMasksClipTheHitArea) {
    // The viewport covers screen x 400..600, y 400..600; the child reaches out past its left edge.
    auto* viewport =
        MakeRect("viewport", Layer(UILayer::Main), {0, 1}, {0, 1}, {0, 1}, {200, 200}, {400, -400});
    viewport->sceneObject().AddComponent<RectMask>();
    // The centre is at screen (450, 500), so the child covers x 300..600 and y 475..525. The part
    // from 300 to 400 sticks out of the viewport.
    MakeRect("wide", &viewport->sceneObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {300, 50}, {50, -100})
        ->sceneObject()
        .AddComponent<Image>();
    EXPECT_EQ(HitName(450, 500), "wide");
    EXPECT_EQ(HitName(350, 500), "") << "inside the child, outside the mask";
    viewport->sceneObject().GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(HitName(350, 500), "wide");
}

TEST_F(RaycastTest, CanvasesAreOrderedBySortingOrder) {
    At("main canvas image", Layer(UILayer::Super));
    SceneObject* overlay = scene.CreateObject("Overlay Canvas");
    auto* canvas = overlay->AddComponent<Canvas>();
    overlay->AddComponent<CanvasScaler>();
    At("overlay image", overlay);
    // The order between canvases is settled before layers: at -1 the overlay loses to the main
    // canvas, and at 1 it wins even over the Super layer.
    canvas->sortingOrder = -1;
    EXPECT_EQ(HitAtSpot(), "main canvas image");
    canvas->sortingOrder = 1;
    EXPECT_EQ(HitAtSpot(), "overlay image");
}

TEST_F(RaycastTest, DrawListCarriesGroupOpacityAndOrder) {
    SceneObject* panel = Layer(UILayer::Top);
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Image* a = At("a", panel);
    a->SetColor({1, 0, 0, 0.8f});
    auto* inner = a->sceneObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    Image* b = MakeImageAt("b", &a->sceneObject(), {600, 600}, {10, 10});
    auto* label = scene.CreateObject("label", Layer(UILayer::Super))->AddComponent<Text>();
    label->SetText("hi");

    // A snapshot by value: the changes made further down do not alter items, so its first entry
    // can still be checked after them.
    const auto items = ui.CollectDrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, a);
    EXPECT_EQ(items[1].graphic, b);
    EXPECT_EQ(items[2].graphic, label);
    // Both groups apply to a, since inner sits on a itself: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(b->EffectiveColor().a, 0.25f);
    // With the outer group left out, b keeps just the inner factor of 0.5.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(b->EffectiveColor().a, 0.5f);
    inner->ignoreParentGroups = false;
    // The image is 100 x 100 around (500, 500), so its lower-left corner is at x 500 - 50 and,
    // with y pointing down, at y 500 + 50.
    EXPECT_NEAR(items[0].corners[0].x, 450, 1e-3);
    EXPECT_NEAR(items[0].corners[0].y, 550, 1e-3) << "lower-left corner, screen y down";

    // Unchanged frames give equal lists; any visible change shows in the list.
    EXPECT_EQ(ui.CollectDrawList(), ui.CollectDrawList());
    auto before = ui.CollectDrawList();
    label->SetText("ho");
    EXPECT_NE(ui.CollectDrawList(), before) << "text";
    // The reference list is taken again after each change. Otherwise the next comparison would
    // pass on the earlier difference alone.
    before = ui.CollectDrawList();
    outer->SetAlpha(0.4f);
    EXPECT_NE(ui.CollectDrawList(), before) << "group opacity";
    before = ui.CollectDrawList();
    a->sceneObject().SetLocalPosition(a->sceneObject().localPosition() + glm::vec3(1, 0, 0));
    EXPECT_NE(ui.CollectDrawList(), before) << "movement";
}

}  // namespace
}  // namespace quillo::platform::ui::test
