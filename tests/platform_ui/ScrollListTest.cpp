/*
 * Runs scroll lists and their page snapper through direct offsets, drags, flings and timed
 * scrolls. The factory's views show a number equal to their item's index, so a recycled view that
 * was not updated gives itself away. A drag is either sent step by step through the fixture's
 * helpers or spread over real frames, which matters wherever speed counts: the list derives its
 * velocity from the frames, and the snapper uses that speed as well as the position to pick a
 * page. Completed snaps are collected in one vector, so missing and repeated reports both fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/Log.h"
#include "platform/ui/ScrollList.h"
#include "support/LogCapture.h"

namespace quillo::platform::ui::test {
namespace {

struct NumberModel : ListItemModel {
    explicit NumberModel(int n) : number(n) {}
    int number;
};

// Shows a number; counts its updates and the clicks it gets.
class NumberView : public ListItemView, public IPointerClickHandler {
public:
    void UpdateItem(const std::shared_ptr<ListItemModel>& model) override {
        // The cast result is used unchecked, so a list with this view must be given NumberModel
        // items, as Numbers makes them.
        shown = std::dynamic_pointer_cast<NumberModel>(model)->number;
        ++updates;
    }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    // -1 is no valid index, so a view that is shown without ever being updated fails the
    // comparison with its item index.
    int shown = -1;
    int updates = 0;
    int clicks = 0;
};

// The number equals the position in the list, which is what makes views checkable by index. A
// count of 0 gives an empty list.
std::vector<std::shared_ptr<ListItemModel>> Numbers(int count) {
    std::vector<std::shared_ptr<ListItemModel>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_shared<NumberModel>(i));
    return out;
}

SceneObject* MakeNumberView(Scene& scene, SceneObject* parent) {
    SceneObject* o = scene.CreateObject("item", parent);
    // The Image gives the pointer something to hit. Without it, neither clicks nor drags could
    // start on an item.
    o->AddComponent<Image>();
    o->AddComponent<NumberView>();
    return o;
}

class ScrollListTest : public UIFixture {
protected:
    // A vertical list covering screen x 340..740, y 460..1460, items 400 x 100: ten fit.
    ScrollList* MakeVerticalList(int items) {
        // With 100 items the content is 10000 long and the viewport 1000, so the largest offset is
        // 9000.
        auto* rt = MakeRect("list", Layer(UILayer::Main), {0, 1}, {0, 1}, {0, 1}, {400, 1000}, {340, -460});
        auto* list = rt->sceneObject().AddComponent<ScrollList>();
        // The factory and the item size are in place before the items arrive, so views can be made
        // and positioned from the start.
        list->SetItemFactory(MakeNumberView);
        list->SetItemSize({400, 100});
        list->SetItems(Numbers(items));
        return list;
    }

    // Pages the width of the screen along the top 600 pixels, with a snapper.
    ScrollList* MakePages(int pages) {
        auto* rt = MakeRect("pages", Layer(UILayer::Main), {0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {0, 0});
        auto* list = rt->sceneObject().AddComponent<ScrollList>();
        list->SetAxis(ScrollAxis::Horizontal);
        list->SetItemFactory(MakeNumberView);
        // A page is as wide as the window, so page n rests at offset 1080 * n.
        list->SetItemSize({1080, 600});
        list->SetItems(Numbers(pages));
        snapper = rt->sceneObject().AddComponent<ScrollSnapper>();
        snapper->onSnapped.Add([this](int index) { snaps.push_back(index); });
        return list;
    }

    // A drag through the frame loop: press, `frames` moves of `step` one frame apart, `hold` frames
    // without moving, release.
    void DragFrames(glm::vec2 from, glm::vec2 step, int frames, int hold = 0) {
        // Press, moves and release get a frame of their own, so the list sees the movement spread
        // over time and can measure a speed.
        ui.pointer().Post(from, true);
        runtime->Step();
        glm::vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p += step;
            ui.pointer().Post(p, true);
            runtime->Step();
        }
        // The pointer stays down without new samples here, which lets the measured speed die away
        // before the release.
        runtime->RunFrames(hold);
        // Released at the last position, so letting go adds no movement of its own.
        ui.pointer().Post(p, false);
        runtime->Step();
    }

    void ExpectViewsMatchIndices(ScrollList& list) {
        for (ListItemView* v : list.VisibleViews()) {
            // Valid because the lists checked here use MakeNumberView. With no views shown the
            // loop passes, so it says nothing about how many there should be.
            auto* view = static_cast<NumberView*>(v);
            EXPECT_EQ(view->shown, view->itemIndex());
            EXPECT_TRUE(view->sceneObject().activeInHierarchy());
        }
    }

    // Stays null until MakePages has run, so tests with a vertical list must not use it.
    ScrollSnapper* snapper = nullptr;
    std::vector<int> snaps;
};

TEST_F(ScrollListTest, ShowsTheVisibleItemsAndRecyclesTheirViews) {
    ScrollList* list = MakeVerticalList(100);
    ASSERT_EQ(list->VisibleViews().size(), 10u);
    // No more views are made than fit: ten for a hundred items.
    EXPECT_EQ(list->createdViewCount(), 10);
    ExpectViewsMatchIndices(*list);
    ExpectRectNear(list->ViewAt(3)->sceneObject().GetComponent<RectTransform>()->ScreenRect(),
                   {340, 760, 400, 100});

    // Half an item of scroll moves item 3 up from y 760 to 710, and needs one view more than a
    // full fit.
    list->SetOffset(50);
    EXPECT_EQ(list->VisibleViews().size(), 11u) << "half of item 0 and half of item 10 show";
    ExpectRectNear(list->ViewAt(3)->sceneObject().GetComponent<RectTransform>()->ScreenRect(),
                   {340, 710, 400, 100});

    // Steps of 37 do not line up with the 100-unit items, so the sweep stops at many partial
    // positions and forces views to change items along the way.
    for (float offset = 0; offset <= list->maxOffset(); offset += 37) {
        list->SetOffset(offset);
        ExpectViewsMatchIndices(*list);
    }
    EXPECT_LE(list->createdViewCount(), 11) << "views are reused, not made anew";

    // Item 99 starts at 9900, which would leave empty space below it, so the offset is cut to 9000
    // and items 90 to 99 show.
    list->ScrollTo(99);
    EXPECT_FLOAT_EQ(list->offset(), 9000) << "held at the end of the list";
    const auto views = list->VisibleViews();
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(views.front()->itemIndex(), 90);
    EXPECT_EQ(static_cast<NumberView*>(views.back())->shown, 99);
}

TEST_F(ScrollListTest, NewItemsGoToTheShownViewsAndTheOffsetStaysInRange) {
    ScrollList* list = MakeVerticalList(100);
    list->ScrollTo(50);
    EXPECT_FLOAT_EQ(list->offset(), 5000);
    list->SetItems(Numbers(20));
    // Twenty items leave 2000 - 1000 = 1000 to scroll, so the old offset of 5000 is cut and item
    // 10 becomes the first one shown.
    EXPECT_FLOAT_EQ(list->offset(), 1000);
    ASSERT_EQ(list->VisibleViews().size(), 10u);
    EXPECT_EQ(list->VisibleViews().front()->itemIndex(), 10);
    ExpectViewsMatchIndices(*list);
    // An empty list must also hide the views that are still showing and go back to offset 0.
    list->SetItems({});
    EXPECT_TRUE(list->VisibleViews().empty());
    EXPECT_FLOAT_EQ(list->offset(), 0);
}

TEST_F(ScrollListTest, SmoothScrollEasesToTheIndexOnRealTime) {
    ScrollList* list = MakeVerticalList(100);
    int done = 0;
    runtime->frameLoop().SetTimeScale(0.0f);  // a paused game still scrolls its lists
    list->SmoothScrollTo(20, 0.5f, [&] { ++done; });
    runtime->RunFor(0.25);
    // Halfway through the time the list is already past half of the 2000 units, since the movement
    // slows down towards its end.
    EXPECT_GT(list->offset(), 1000);
    EXPECT_LT(list->offset(), 2000);
    EXPECT_EQ(done, 0);
    // Together with the first part this is 0.55 seconds, just past the duration, so the end value
    // must be exact and the callback must have run once.
    runtime->RunFor(0.3);
    EXPECT_FLOAT_EQ(list->offset(), 2000);
    EXPECT_EQ(done, 1);
    list->alignment = ScrollAlignment::Center;
    // The item's centre is at 5050, and half the viewport is 500. For item 2 the same sum gives
    // 250 - 500 = -250, which is held at 0.
    EXPECT_FLOAT_EQ(list->OffsetOfIndex(50), 4550) << "item 50's centre at the viewport's centre";
    EXPECT_FLOAT_EQ(list->OffsetOfIndex(2), 0);
}

TEST_F(ScrollListTest, DraggingMovesTheListWithThePointer) {
    ScrollList* list = MakeVerticalList(100);
    Press(540, 1200);
    MoveTo(540, 1190);  // the drag begins here
    MoveTo(540, 890);
    // Movement counts from the point where the drag began, not from the press: 1190 - 890 = 300,
    // without the first 10 pixels.
    EXPECT_FLOAT_EQ(list->offset(), 300);
    EXPECT_TRUE(list->dragging());
    MoveTo(540, 1500);
    EXPECT_FLOAT_EQ(list->offset(), 0) << "held at the start";
    Release(540, 1500);
    EXPECT_FALSE(list->dragging());

    // On a half-size window one screen pixel is two canvas units.
    ui.SetScreenSize({540, 960});
    Press(270, 600);
    MoveTo(270, 590);
    MoveTo(270, 490);
    // The drag covers 590 - 490 = 100 screen pixels after its start, hence 200 canvas units, and
    // the list was at 0 before it.
    EXPECT_FLOAT_EQ(list->offset(), 200);
    Release(270, 490);
}

TEST_F(ScrollListTest, FlingKeepsMovingThenStops) {
    ScrollList* list = MakeVerticalList(100);
    DragFrames({540, 1400}, {0, -40}, 10);
    const float released = list->offset();
    // Ten steps of 40 with no pause leave the list moving at the moment of release.
    EXPECT_GT(list->velocity(), 1500);
    runtime->RunFrames(10);
    const float later = list->offset();
    EXPECT_GT(later, released);
    const float speed = list->velocity();
    EXPECT_LT(speed, 2400);
    runtime->RunFor(10);
    // Compared with exactly 0: the speed must really end, not just become too small to notice.
    EXPECT_EQ(list->velocity(), 0);
    EXPECT_LE(list->offset(), list->maxOffset());

    // Held still before the release: no fling.
    list->ScrollTo(0);
    DragFrames({540, 1400}, {0, -40}, 10, 20);
    EXPECT_EQ(list->velocity(), 0);
    const float held = list->offset();
    runtime->RunFrames(10);
    EXPECT_FLOAT_EQ(list->offset(), held);

    // Without inertia the list stops where it is released.
    list->inertia = false;
    list->ScrollTo(0);
    DragFrames({540, 1400}, {0, -40}, 10);
    const float stopped = list->offset();
    runtime->RunFrames(10);
    EXPECT_FLOAT_EQ(list->offset(), stopped);
}

TEST_F(ScrollListTest, ADragThatStartsOnAnItemScrollsInsteadOfClicking) {
    ScrollList* list = MakeVerticalList(100);
    auto* item = static_cast<NumberView*>(list->ViewAt(2));  // screen y 660..760
    Press(540, 700);
    Release(540, 700);
    EXPECT_EQ(item->clicks, 1);
    Press(540, 700);
    MoveTo(540, 690);  // the drag begins here
    MoveTo(540, 650);
    // Item 2 now covers y 620..720, so the release is still on it. The click is missing because
    // the drag cancelled the press, not because the pointer left the item.
    Release(540, 650);
    EXPECT_EQ(item->clicks, 1);
    EXPECT_FLOAT_EQ(list->offset(), 40);
}

struct SnapCase {
    const char* name;
    // Moving left raises the offset, so a negative step leads to higher page numbers.
    float stepX;  // pixels per frame (negative: towards later pages)
    int frames;
    int hold;
    int startPage;
    int expected;
};

// The slow drag covers 600 pixels, of which the first 10 start the drag; 590 is more than half a
// page (540), so it goes to page 1, while 60 frames give 290 and fall back. A flick moves the list
// just 160, so its speed has to carry it over. With 30 held frames that speed is gone and 160 is
// too little. At either end the target is held at the first or last page.
const SnapCase kSnapCases[] = {
    {"slow drag past half a page", -5, 120, 0, 0, 1},
    {"slow drag short of half a page", -5, 60, 0, 0, 0},
    {"quick flick to the next page", -40, 5, 0, 0, 1},
    {"quick flick back to the previous page", 40, 5, 0, 2, 1},
    {"flick before the first page", 40, 5, 0, 0, 0},
    {"flick past the last page", -40, 5, 0, 4, 4},
    {"past half a page, held, released", -5, 120, 20, 0, 1},
    {"a fast drag that turns back", -40, 5, 30, 0, 0},
};

TEST_F(ScrollListTest, SnapperReportsThePageADragEndsOn) {
    ScrollList* list = MakePages(5);
    for (const auto& c : kSnapCases) {
        SCOPED_TRACE(c.name);
        // Jumping to the start page is no snap and reports nothing, so the cleared list holds just
        // the result of the drag.
        list->ScrollTo(c.startPage);
        snaps.clear();
        // The longer drags take the pointer past the left edge of the window, to x -60. The
        // gesture stays with the list all the same.
        DragFrames({540, 300}, {c.stepX, 0}, c.frames, c.hold);
        EXPECT_TRUE(snapper->snapping());
        runtime->RunFor(snapper->snapDuration + 0.05);
        // Exactly one report is expected, also when the list returns to the page it started on.
        EXPECT_EQ(snaps, std::vector<int>{c.expected});
        EXPECT_EQ(snapper->snappedIndex(), c.expected);
        EXPECT_FLOAT_EQ(list->offset(), 1080.0f * static_cast<float>(c.expected));
    }
}

TEST_F(ScrollListTest, SnapperIgnoresTapsButRestartsOnANewDrag) {
    ScrollList* list = MakePages(5);
    DragFrames({540, 300}, {-5, 0}, 120);
    runtime->RunFrames(3);
    // A tap while the list snaps does not stop it.
    ui.pointer().Post({540, 300}, true);
    // Both samples are handled by the frames that follow, while the snap towards page 1 is still
    // running.
    ui.pointer().Post({540, 300}, false);
    runtime->RunFor(snapper->snapDuration);
    EXPECT_EQ(snaps, std::vector<int>{1});

    // A drag during a snap takes over; only the snap after it reports.
    snaps.clear();
    DragFrames({540, 300}, {-5, 0}, 120);  // from page 1 towards page 2
    runtime->RunFrames(3);
    EXPECT_TRUE(snapper->snapping());
    // The first drag left the list near 1080 + 590 = 1670, and this one adds about 950 to that and
    // to what the interrupted snap had covered. That passes 2.5 * 1080 = 2700, where page 3 is
    // nearest.
    DragFrames({540, 300}, {-4, 0}, 240);  // on, slowly, past the middle of page 3
    runtime->RunFor(snapper->snapDuration + 0.05);
    // No 2 in the list: a snap that is broken off must not report its page.
    EXPECT_EQ(snaps, std::vector<int>{3});

    // Code that moves the list is not a snap.
    snaps.clear();
    list->SmoothScrollTo(0, 0.2f);
    // Replaces the smooth scroll that has just begun. Neither of them comes from a drag, so the
    // snapper must keep quiet.
    list->ScrollTo(2);
    runtime->RunFor(0.5);
    EXPECT_TRUE(snaps.empty());
}

TEST_F(ScrollListTest, SnapperAddedBeforeItsListStillSnaps) {
    auto* rt = MakeRect("pages", Layer(UILayer::Main), {0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {0, 0});
    auto* early = rt->sceneObject().AddComponent<ScrollSnapper>();
    auto* list = rt->sceneObject().AddComponent<ScrollList>();
    list->SetAxis(ScrollAxis::Horizontal);
    list->SetItemFactory(MakeNumberView);
    list->SetItemSize({1080, 600});
    list->SetItems(Numbers(3));
    early->onSnapped.Add([this](int index) { snaps.push_back(index); });
    // The drag has to wait for this frame: until then the snapper, added first, has no list to
    // work with.
    runtime->Step();  // the snapper finds its list when it starts
    DragFrames({540, 300}, {-40, 0}, 5);
    runtime->RunFor(early->snapDuration + 0.05);
    EXPECT_EQ(snaps, std::vector<int>{1});
}

TEST_F(ScrollListTest, ItemViewWithoutAViewComponentIsReportedOnce) {
    // Captures from before the list exists, so errors raised while its first views are made are
    // counted too.
    const ::quillo::test::LogCapture log(runtime->log());
    auto* rt = MakeRect("list", Layer(UILayer::Main), {0, 1}, {0, 1}, {0, 1}, {400, 1000}, {0, 0});
    auto* list = rt->sceneObject().AddComponent<ScrollList>();
    list->SetItemFactory([](Scene& s, SceneObject* parent) { return s.CreateObject("plain", parent); });
    list->SetItemSize({400, 100});
    list->SetItems(Numbers(30));
    // Scrolling makes the list ask for views again, which would repeat the error if it were not
    // held to one report.
    list->SetOffset(500);
    EXPECT_TRUE(list->VisibleViews().empty());
    std::vector<std::string> errors;
    for (const auto& entry : log.entries)
        if (entry.type == LogType::Error) errors.push_back(entry.text);
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("has no ListItemView"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace quillo::platform::ui::test
