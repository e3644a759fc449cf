// The gesture logic on its own (cells in, drag paths and taps out), and the touch-area listener that
// feeds it from the pointer through the camera ray and the board plane.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "gameplay/input/MouseTouchListening.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRoot.h"

namespace quillo::test {
namespace {

// Checks gesture handling in two stages. First a table of finger events is replayed into a bare
// BoardGesture, and the target's calls are compared as text, so order, count and path contents all
// have to match. Then the same logic runs behind MouseTouchListening: a cell is projected to a
// screen point by the camera, pressed through the UI root's pointer, turned back into a cell by a
// ray against the control-area plane, and ends as a change on the fixture's board. That second
// stage needs the roots, the listener and a loaded board in place before the first press.
struct RecordingTarget : IBoardInputTarget {
    std::vector<std::string> calls;
    static std::string PathText(const std::vector<Vec2i>& path) {
        std::string text;
        for (Vec2i c : path)
            text += CellText(c);
        return text;
    }
    void OnNodeDrag(const std::vector<Vec2i>& path) override { calls.push_back("drag " + PathText(path)); }
    void OnNodeClick(Vec2i cell) override { calls.push_back("click " + CellText(cell)); }
};

enum class Ev { Down, Drag, Up, Cancel };
struct Step {
    Ev ev;
    int pointer;
    Vec2i cell;
};

TEST(BoardGesture, TurnsFingerEventsIntoPathsAndTaps) {
    // Off lies one row below the bottom of a board. BoardGesture is built with a target and no
    // board size, so it passes such a cell on like the others, and dropping it is left to the
    // board.
    const Vec2i A{1, 1}, B{2, 1}, E{3, 1}, F{3, 2}, X{0, 0}, Off{1, -1};
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    // In the two-finger row, the second finger's down at X and the moves to E and F made while
    // both fingers are held add nothing. Once pointer 0 lifts, pointer 1's next drag appends F, so
    // the path jumps from (2, 1) to (3, 2). In the wobble row, drags inside the pressed cell leave
    // the path alone but still cost the press its tap.
    const Row rows[] = {
        {"a tap hands over the cell at once and taps it on release",
         {{Ev::Down, 0, A}, {Ev::Up, 0, A}},
         {"drag (1, 1)", "click (1, 1)"}},
        {"a press that wobbles in its cell is no tap",
         {{Ev::Down, 0, A}, {Ev::Drag, 0, A}, {Ev::Drag, 0, A}, {Ev::Up, 0, A}},
         {"drag (1, 1)"}},
        {"repeats of the last cell are dropped",
         {{Ev::Down, 0, A}, {Ev::Drag, 0, B}, {Ev::Drag, 0, B}, {Ev::Drag, 0, E}, {Ev::Up, 0, E}},
         {"drag (1, 1)", "drag (1, 1)(2, 1)", "drag (1, 1)(2, 1)(3, 1)"}},
        {"cells off the board stay in the path and the path goes on when it comes back",
         {{Ev::Down, 0, A}, {Ev::Drag, 0, Off}, {Ev::Drag, 0, A}, {Ev::Up, 0, A}},
         {"drag (1, 1)", "drag (1, 1)(1, -1)", "drag (1, 1)(1, -1)(1, 1)"}},
        {"a second finger holds the path until one finger is left",
         {{Ev::Down, 0, A},
          {Ev::Drag, 0, B},
          {Ev::Down, 1, X},
          {Ev::Drag, 0, E},
          {Ev::Drag, 1, F},
          {Ev::Up, 0, E},
          {Ev::Drag, 1, F},
          {Ev::Up, 1, F}},
         {"drag (1, 1)", "drag (1, 1)(2, 1)", "drag (1, 1)(2, 1)(3, 2)"}},
        {"two fingers that never move tap where the last one comes up",
         {{Ev::Down, 0, A}, {Ev::Down, 1, B}, {Ev::Up, 0, A}, {Ev::Up, 1, B}},
         {"drag (1, 1)", "click (2, 1)"}},
        {"events of a pointer that is not down are ignored",
         {{Ev::Up, 3, A},
          {Ev::Drag, 3, B},
          {Ev::Down, 0, A},
          {Ev::Drag, 4, E},
          {Ev::Up, 4, E},
          {Ev::Up, 0, A}},
         {"drag (1, 1)", "click (1, 1)"}},
        {"a cancel ends the finger like a release",
         {{Ev::Down, 0, A}, {Ev::Cancel, 0, A}},
         {"drag (1, 1)", "click (1, 1)"}},
        {"each gesture starts a new path",
         {{Ev::Down, 0, A}, {Ev::Drag, 0, B}, {Ev::Up, 0, B}, {Ev::Down, 0, E}, {Ev::Up, 0, E}},
         {"drag (1, 1)", "drag (1, 1)(2, 1)", "drag (3, 1)", "click (3, 1)"}},
    };
    for (const Row& row : rows) {
        // A fresh pair for each row keeps fingers and paths from leaking into the next one. The
        // target comes first because the gesture holds a pointer to it.
        RecordingTarget target;
        BoardGesture gesture(&target);
        for (const Step& s : row.steps) {
            switch (s.ev) {
                case Ev::Down:
                    gesture.Down(s.pointer, s.cell);
                    break;
                case Ev::Drag:
                    gesture.Drag(s.pointer, s.cell);
                    break;
                case Ev::Up:
                    gesture.Up(s.pointer, s.cell);
                    break;
                case Ev::Cancel:
                    gesture.Cancel(s.pointer, s.cell);
                    break;
            }
        }
        EXPECT_EQ(target.calls, row.calls) << row.name;
        // Every row must end idle, including the one with stray pointers 3 and 4 and the one that
        // ends in a cancel. A finger still counted here would make the next touch look like a
        // second finger.
        EXPECT_EQ(gesture.FingersDown(), 0u) << row.name;
        EXPECT_TRUE(gesture.MoveIndex().empty()) << row.name;
    }
}

// A camera in front of the board looking along +z at a 4 x 4 board whose control-area root is at the
// origin; the pointer goes through the UI root, which hands the board what no UI took.
class TouchAreaTest : public GameFixture {
protected:
    // The roots are handed to the game before the listener is made and the board loaded. The
    // camera stands at z = -10 and the control area stays at the origin, so the board plane is 10
    // units ahead of it. In the drawn board the first row is the top one, which puts the exit at
    // (3, 3), away from the cells the tests touch.
    TouchAreaTest() {
        platform::Scene& scene = context.Runtime().scene();
        platform::SceneObject* eye = scene.CreateObject("Main Camera");
        eye->SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<platform::Camera>();
        GameRoots roots;
        roots.controlAreaRoot = scene.CreateObject("ControlArea");
        roots.elementRoot = scene.CreateObject("Element");
        game->Init(roots);
        ui = &platform::ui::UIRoot::Get(scene);
        listener = scene.CreateObject("TouchArea")->AddComponent<MouseTouchListening>(*game);
        LoadBoard(Board({"...E", "....", "....", "...."}));
    }

    // Passes the cell's local position to the camera as if it were a world position, which holds
    // only while the control area sits at the origin. The 4 x 4 size is fixed here, so boards
    // loaded in these tests must keep that size.
    glm::vec2 ScreenOf(Vec2i cell) {
        const Vec3 local = BoardSpace::ForMap(4, 4).GetPositionLocal(cell);
        const glm::vec3 screen = camera->WorldToScreenPoint(local, ui->screenSize());
        return {screen.x, screen.y};
    }
    // Reports the pointer as held at a point. The first call after a release puts a finger down,
    // and further calls with the button still held are drags.
    void Press(glm::vec2 at) { ui->pointer().Process({at, true}); }
    void Release(glm::vec2 at) { ui->pointer().Process({at, false}); }

    platform::Camera* camera = nullptr;
    platform::ui::UIRoot* ui = nullptr;
    MouseTouchListening* listener = nullptr;
};

TEST_F(TouchAreaTest, APointerDragAcrossTheBoardLaysTrack) {
    Press(ScreenOf({0, 1}));
    EXPECT_EQ(listener->Gesture().FingersDown(), 1u);
    Press(ScreenOf({1, 1}));
    Press(ScreenOf({2, 1}));
    Release(ScreenOf({2, 1}));

    EXPECT_EQ(TypeAt({0, 1}), TrackType::HorizontalTrack);
    EXPECT_EQ(TypeAt({1, 1}), TrackType::HorizontalTrack);
    EXPECT_EQ(TypeAt({2, 1}), TrackType::HorizontalTrack);
    // The gesture hands over the whole path again at each step, yet each of the three cells is
    // laid once.
    EXPECT_EQ(level().AddTrackTimes(), 3);
    EXPECT_EQ(listener->Gesture().FingersDown(), 0u);
}

TEST_F(TouchAreaTest, APointerTapSwitchesAJunction) {
    // Replaces the constructor's board. The junction is in the third of four rows counted from the
    // top, so y = 3 - 2 = 1.
    LoadBoard(Board({"...E", "....", ".j..", "...."}));
    Press(ScreenOf({1, 1}));
    Release(ScreenOf({1, 1}));
    EXPECT_EQ(TypeAt({1, 1}), TrackType::L_R_D_2);
}

TEST_F(TouchAreaTest, CellsAreFoundThroughTheBoardPlane) {
    platform::ui::PointerEventData pointer;
    // The screen point is taken while the plane is still at the origin, then kept while the plane
    // moves, so only the plane's distance changes.
    pointer.position = ScreenOf({3, 0});
    EXPECT_EQ(listener->GetIndex(pointer), Vec2i(3, 0));

    // The board plane moved out of reach of the ray: the touch lands on no cell.
    game->Roots().controlAreaRoot->SetPosition({0.0f, 0.0f, 45.0f});
    // The plane is now 45 + 10 = 55 units ahead of the camera.
    EXPECT_EQ(listener->GetIndex(pointer), MouseTouchListening::NoCell());
    Press(pointer.position);
    Release(pointer.position);
    EXPECT_EQ(level().AddTrackTimes(), 0);

    // Nor is a plane behind the camera.
    game->Roots().controlAreaRoot->SetPosition({0.0f, 0.0f, -20.0f});
    // The plane at z = -20 is 10 units behind the camera at z = -10, so the ray must report a
    // miss. Only the return value is checked; hit is there to be filled.
    Vec2 hit;
    EXPECT_FALSE(listener->RaycastHit(pointer.position, MouseTouchListening::kMaxRayDistance, hit));
}

TEST_F(TouchAreaTest, ADestroyedListenerGivesTheBoardAreaUp) {
    ASSERT_TRUE(ui->pointer().HasBoardArea());
    // Destroying the object takes its component along, so the listener pointer must not be used
    // after this. The presses below go through the UI root and the camera, which live on.
    context.Runtime().scene().DestroyImmediate(&listener->sceneObject());
    EXPECT_FALSE(ui->pointer().HasBoardArea());
    Press(ScreenOf({0, 0}));
    Release(ScreenOf({0, 0}));
    EXPECT_EQ(level().AddTrackTimes(), 0);
}

}  // namespace
}  // namespace quillo::test
