/*
 * Feeds press, move, release and cancel samples through the UI's pointer input and compares the
 * handler calls they cause with an expected sequence. Recorder components and the board callback
 * append to one shared log, so a single comparison shows which target was called and in what order
 * relative to the others. The fixture builds the same small scene for each test, and some tests
 * then change groups, targets or the window size before or during a gesture. The log keeps
 * growing, so a test that runs a second gesture either clears it first or has just checked that it
 * is empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

namespace quillo::platform::ui::test {
namespace {

using Log = std::vector<std::string>;

// A button: press, release, click and cancel.
class ButtonRecorder : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerCancelHandler {
public:
    ButtonRecorder(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override {
        // The entry is written before the hook runs, so Down is in the log even when the hook
        // destroys this button's object.
        _log->push_back(_name + ":Down");
        if (onDown) onDown();
    }
    void OnPointerUp(PointerEventData&) override { _log->push_back(_name + ":Up"); }
    void OnPointerClick(PointerEventData&) override { _log->push_back(_name + ":Click"); }
    void OnPointerCancel(PointerEventData&) override { _log->push_back(_name + ":Cancel"); }
    // May be left empty, in which case the press is just recorded. It lets a test change the scene
    // while a press is still being delivered.
    std::function<void()> onDown;

private:
    // Not owned: it points at the log inside the fixture, which has to outlive the last event this
    // recorder gets.
    Log* _log;
    std::string _name;
};

// Takes presses and releases only: a cancel reaches it as a release.
class UpOnlyRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    UpOnlyRecorder(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { _log->push_back(_name + ":Down"); }
    void OnPointerUp(PointerEventData&) override { _log->push_back(_name + ":Up"); }

private:
    Log* _log;
    std::string _name;
};

// A list: the drag events.
class DragRecorder : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    DragRecorder(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnInitializePotentialDrag(PointerEventData&) override { _log->push_back(_name + ":InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { _log->push_back(_name + ":BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        _log->push_back(_name + ":Drag");
        // Summing the deltas lets a test compare the total with the start and end points, however
        // many Drag events the movement was split into.
        moved += d.delta;
        // Kept as a copy so that a test can read the event data after the call has returned.
        last = d;
    }
    void OnEndDrag(PointerEventData&) override { _log->push_back(_name + ":EndDrag"); }
    glm::vec2 moved{0.0f};
    PointerEventData last;

private:
    Log* _log;
    std::string _name;
};

// On the Main layer a list (screen x 290..790, y 710..1210) holding a button (440..640, 910..1010) with a
// label on it; on the Top layer a lone button (150..250, 250..350) and a press-and-release-only target
// (850..950, 250..350). Everything else on the screen is the board.
class PointerInputTest : public UIFixture {
protected:
    PointerInputTest() {
        // MakeImageAt takes a centre and a size in screen pixels, so 540 and 960, plus and minus
        // 250, give the list's rect.
        Image* listImage = MakeImageAt("list", Layer(UILayer::Main), {540, 960}, {500, 500});
        list = listImage->sceneObject().AddComponent<DragRecorder>(&log, "list");
        button = MakeRect("button", &listImage->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {200, 100}, {0, 0})
                     ->sceneObject()
                     .AddComponent<ButtonRecorder>(&log, "button");
        // The pointer finds graphics, not handlers, so the button needs an Image of its own to be
        // hit beside its label.
        button->sceneObject().AddComponent<Image>();
        // The label has a graphic but no handler, and it covers (540, 960). A press there has to
        // climb from the label to the button, and the drag events further up to the list.
        MakeRect("label", &button->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {0, 0})
            ->sceneObject()
            .AddComponent<Image>();
        Image* loneImage = MakeImageAt("lone", Layer(UILayer::Top), {200, 300}, {100, 100});
        lone = loneImage->sceneObject().AddComponent<ButtonRecorder>(&log, "lone");
        MakeImageAt("uponly", Layer(UILayer::Top), {900, 300}, {100, 100})
            ->sceneObject()
            .AddComponent<UpOnlyRecorder>(&log, "uponly");
        boardOwner = scene.CreateObject("board")->AddComponent<Component>();
        // The area is registered under boardOwner and goes away with it. The prefix makes the
        // board's entries read like those of the recorders, so both kinds can stand in one
        // expected log.
        ui.pointer().SetBoardArea(boardOwner, [this](PointerEventType type, const PointerEventData&) {
            log.push_back(std::string("board:") + PointerEventTypeName(type));
        });
    }

    Log log;
    DragRecorder* list;
    ButtonRecorder* button;
    ButtonRecorder* lone;
    Component* boardOwner;
};

struct Step {
    // Cancel has no position: x and y stay at 0 and the loop that plays the steps does not read
    // them.
    enum Kind { Press, Move, Release, Cancel } kind;
    float x = 0, y = 0;
};

// The expected list is the complete log of the gesture, so an extra event fails the case just as a
// missing one does.
struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    Log expected;
};

// A move of (5, 4) is about 6.4 pixels and still clicks, while a first move of 10 pixels on the
// board starts a drag, so the threshold lies between them. The move that crosses it sends
// BeginDrag and Drag together: two moves past it give one BeginDrag and two Drags. When the list
// takes over, the button gets Cancel before BeginDrag, and no Up follows. The board is both press
// and drag target, so it gets Up and then EndDrag without a Cancel.
const GestureCase kGestures[] = {
    {"tap on the label reaches the button",
     {{Step::Press, 540, 960}, {Step::Release, 540, 960}},
     {"button:Down", "list:InitDrag", "button:Up", "button:Click"}},
    {"a wobble under the drag threshold still clicks",
     {{Step::Press, 540, 960}, {Step::Move, 545, 964}, {Step::Release, 545, 964}},
     {"button:Down", "list:InitDrag", "button:Up", "button:Click"}},
    {"released off the button: no click",
     {{Step::Press, 200, 300}, {Step::Move, 400, 300}, {Step::Release, 400, 300}},
     {"lone:Down", "lone:Up"}},
    {"moved away and back onto the button: click",
     {{Step::Press, 200, 300}, {Step::Move, 400, 300}, {Step::Move, 210, 300}, {Step::Release, 210, 300}},
     {"lone:Down", "lone:Up", "lone:Click"}},
    {"a drag from the button goes to the list and cancels the press",
     {{Step::Press, 540, 960}, {Step::Move, 540, 940}, {Step::Move, 540, 900}, {Step::Release, 540, 900}},
     {"button:Down", "list:InitDrag", "button:Cancel", "list:BeginDrag", "list:Drag", "list:Drag",
      "list:EndDrag"}},
    {"a drag that comes back to the button does not click",
     {{Step::Press, 540, 960}, {Step::Move, 540, 940}, {Step::Move, 540, 960}, {Step::Release, 540, 960}},
     {"button:Down", "list:InitDrag", "button:Cancel", "list:BeginDrag", "list:Drag", "list:Drag",
      "list:EndDrag"}},
    {"cancelled while pressed",
     {{Step::Press, 540, 960}, {Step::Cancel}},
     {"button:Down", "list:InitDrag", "button:Cancel"}},
    {"cancelled while dragging",
     {{Step::Press, 540, 960}, {Step::Move, 540, 900}, {Step::Cancel}},
     {"button:Down", "list:InitDrag", "button:Cancel", "list:BeginDrag", "list:Drag", "list:EndDrag"}},
    {"a cancel reaches a release-only target as a release",
     {{Step::Press, 900, 300}, {Step::Cancel}},
     {"uponly:Down", "uponly:Up"}},
    {"a press on no UI goes to the board",
     {{Step::Press, 100, 1800}, {Step::Release, 100, 1800}},
     {"board:Down", "board:Up", "board:Click"}},
    {"a drag on the board",
     {{Step::Press, 100, 1800}, {Step::Move, 100, 1790}, {Step::Move, 100, 1700}, {Step::Release, 100, 1700}},
     {"board:Down", "board:BeginDrag", "board:Drag", "board:Drag", "board:Up", "board:EndDrag"}},
    {"a board gesture that passes over UI stays on the board",
     {{Step::Press, 100, 1800}, {Step::Move, 200, 300}, {Step::Release, 200, 300}},
     {"board:Down", "board:BeginDrag", "board:Drag", "board:Up", "board:EndDrag"}},
    {"a UI gesture that leaves the UI stays with the UI",
     {{Step::Press, 200, 300}, {Step::Move, 100, 1800}, {Step::Release, 100, 1800}},
     {"lone:Down", "lone:Up"}},
    {"a board gesture cancelled", {{Step::Press, 100, 1800}, {Step::Cancel}}, {"board:Down", "board:Cancel"}},
};

TEST_F(PointerInputTest, GesturesDeliverTheirEventsInOrder) {
    for (const auto& gesture : kGestures) {
        SCOPED_TRACE(gesture.name);
        // The cases run in one scene without a rebuild, so state left over from one gesture would
        // spoil the next one.
        log.clear();
        for (const Step& s : gesture.steps) {
            switch (s.kind) {
                case Step::Press:
                    Press(s.x, s.y);
                    break;
                case Step::Move:
                    MoveTo(s.x, s.y);
                    break;
                case Step::Release:
                    Release(s.x, s.y);
                    break;
                case Step::Cancel:
                    CancelPointer();
                    break;
            }
        }
        EXPECT_EQ(log, gesture.expected);
        // Release and cancel both have to leave the pointer up, even where the gesture ended off
        // its target.
        EXPECT_FALSE(ui.pointer().pressed());
    }
}

TEST_F(PointerInputTest, DragEventsCarryPositionsAndDeltas) {
    Press(540, 960);
    MoveTo(540, 955);  // under the threshold: no event yet
    MoveTo(540, 940);
    MoveTo(530, 900);
    EXPECT_TRUE(ui.pointer().dragging());
    // No Drag was sent at y 955, so the 5 pixels moved by then must be part of a later delta: (530
    // - 540, 900 - 960) = (-10, -60).
    EXPECT_EQ(list->moved, glm::vec2(-10, -60)) << "the deltas add up to the whole movement";
    EXPECT_EQ(list->last.position, glm::vec2(530, 900));
    EXPECT_EQ(list->last.pressPosition, glm::vec2(540, 960));
    ASSERT_TRUE(list->last.pressObject);
    // The press object is the graphic that was hit, not the object whose handler ran: here the
    // label, although the button took the press and the list the drag.
    EXPECT_EQ(list->last.pressObject->name(), "label");
    Release(530, 900);
}

TEST_F(PointerInputTest, SamplesPostedBetweenFramesArriveInTheInputPhase) {
    ui.pointer().Post({200, 300}, true);
    // Both samples wait for the same frame. They must be played in order; keeping just the latest
    // state would lose the press.
    ui.pointer().Post({200, 300}, false);
    EXPECT_TRUE(log.empty());
    runtime->Step();
    EXPECT_EQ(log, (Log{"lone:Down", "lone:Up", "lone:Click"}));
}

TEST_F(PointerInputTest, NonInteractableGroupsSwallowThePointer) {
    auto* group = Layer(UILayer::Top)->AddComponent<CanvasGroup>();
    // The group sits on the whole Top layer, so it governs the lone button without being on the
    // button itself.
    group->interactable = false;
    Press(200, 300);
    Release(200, 300);
    EXPECT_TRUE(log.empty()) << "no handler runs, and the board does not get it either";
    group->interactable = true;
    Press(200, 300);
    Release(200, 300);
    EXPECT_EQ(log, (Log{"lone:Down", "lone:Up", "lone:Click"}));
}

TEST_F(PointerInputTest, AGestureThatBeganEndsEvenWhenItsGroupTurnsNonInteractable) {
    auto* top = Layer(UILayer::Top)->AddComponent<CanvasGroup>();
    Press(200, 300);
    // The press is already delivered, so the button must still hear of the release or it would
    // stay in its pressed state. The click is dropped because the group is no longer interactable.
    top->interactable = false;  // a dialog starts closing under the finger
    Release(200, 300);
    EXPECT_EQ(log, (Log{"lone:Down", "lone:Up"})) << "released, but not clicked";

    log.clear();
    auto* main = Layer(UILayer::Main)->AddComponent<CanvasGroup>();
    Press(540, 960);
    MoveTo(540, 940);
    // The drag has begun, so the list keeps getting Drag and finally EndDrag although its layer no
    // longer takes input.
    main->interactable = false;
    MoveTo(540, 900);
    Release(540, 900);
    EXPECT_EQ(log, (Log{"button:Down", "list:InitDrag", "button:Cancel", "list:BeginDrag", "list:Drag",
                        "list:Drag", "list:EndDrag"}));

    log.clear();
    // The Main group is still off here, so the same press and move that worked above leave the log
    // empty, with no board entries either.
    Press(540, 960);
    MoveTo(540, 900);
    Release(540, 900);
    EXPECT_TRUE(log.empty()) << "nothing starts under a non-interactable group";
}

TEST_F(PointerInputTest, GraphicsThatTakeNoTouchesLetThemFallToTheBoard) {
    // Nothing else lies under (200, 300), as the list starts at x 290. Unlike a non-interactable
    // group, a graphic that is no raycast target does not stop the pointer.
    scene.Find("Main Canvas/TopRootUI/lone")->GetComponent<Image>()->SetRaycastTarget(false);
    Press(200, 300);
    Release(200, 300);
    EXPECT_EQ(log, (Log{"board:Down", "board:Up", "board:Click"}));
}

TEST_F(PointerInputTest, BoardAreaGoesWithItsOwner) {
    EXPECT_TRUE(ui.pointer().HasBoardArea());
    // Destroying the owner is enough to unregister the area; the callback is not removed by a
    // separate call.
    scene.DestroyImmediate(&boardOwner->sceneObject());
    EXPECT_FALSE(ui.pointer().HasBoardArea());
    Press(100, 1800);
    Release(100, 1800);
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerInputTest, TargetDestroyedDuringTheGestureIsSkipped) {
    // The label goes with its parent, so both the pressed graphic and the press handler are gone
    // before the gesture continues. The button pointer must not be used after this.
    button->onDown = [this] { scene.DestroyImmediate(&button->sceneObject()); };
    Press(540, 960);
    MoveTo(540, 900);
    Release(540, 900);
    // The list still gets its whole drag, and no button:Cancel appears because there is no button
    // left to tell.
    EXPECT_EQ(log, (Log{"button:Down", "list:InitDrag", "list:BeginDrag", "list:Drag", "list:EndDrag"}));
}

TEST_F(PointerInputTest, PressesFollowTheScaledLayout) {
    // On a half-size window the lone button (canvas 150..250, 250..350) covers screen 75..125, 125..175.
    ui.SetScreenSize({540, 960});
    // At half scale this is canvas point (200, 300), the centre of the lone button. Taken as
    // unscaled it would miss the button, whose canvas rect starts at x 150, and go to the board.
    Press(100, 150);
    Release(100, 150);
    EXPECT_EQ(log, (Log{"lone:Down", "lone:Up", "lone:Click"}));
}

}  // namespace
}  // namespace quillo::platform::ui::test
