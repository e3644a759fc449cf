// Function looks of track pieces (tunnel, railing, button) and the engine beside the exit piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gameplay/core/Routing.h"
#include "gameplay/view/ITrackButton.h"
#include "gameplay/view/Railing.h"
#include "gameplay/view/TrainBoxPlacement.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/Spline.h"
#include "view/ViewFixture.h"

namespace quillo::test {
namespace {

using platform::SceneObject;

// Lets the tests dispatch colour signals themselves, without a train or a button on the board.
struct LookSignals : IEventSender {};

// Stands in for the movement's button behaviour: remembers the colour it was given.
class FakeButton : public platform::Component, public ITrackButton {
public:
    void SetColor(TrackColor given) override {
        color = given;
        ++calls;
    }
    // Starts as NotFixed, so the Color_3 expected by the button test can only have come through
    // SetColor.
    TrackColor color = TrackColor::NotFixed;
    int calls = 0;
};

// Turns the cell step of a direction into a vector in the board's plane. Half of it leads from a
// cell's centre to the middle of that edge.
glm::vec3 SideVector(Direction d) {
    return glm::vec3(glm::vec2(routing::Step(d)), 0.0f);
}

class FunctionLookTest : public ViewFixture {
protected:
    // The world-space extent of a part's mesh.
    std::pair<glm::vec3, glm::vec3> WorldBounds(SceneObject* part) {
        // All eight corners are transformed because a turn changes which of them is lowest. A box
        // from (0, 0) to (2, 1), turned by 90 degrees about z, covers x from -1 to 0, which its
        // two extreme corners taken in their old roles would give the wrong way round.
        auto [lo, hi] = part->GetComponent<platform::MeshRenderer>()->mesh()->Bounds();
        // The limits start far out on the wrong sides, so the first corner replaces both.
        glm::vec3 a(1e9f), b(-1e9f);
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y})
                for (float z : {lo.z, hi.z}) {
                    const glm::vec3 p = part->TransformPoint({x, y, z});
                    a = glm::min(a, p);
                    b = glm::max(b, p);
                }
        return {a, b};
    }

    LookSignals signal;
};

// The mouth's curve ends in the middle of the cell and the other side's curve starts there; the
// tunnel part faces its mouth with its top toward the camera.
TEST_F(FunctionLookTest, TunnelsFaceTheirMouthAndShortenTheirCurves) {
    for (Direction mouth : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        SCOPED_TRACE(static_cast<int>(mouth));
        // The mouth has to lie on the axis of the straight piece: Up and Down need a vertical
        // piece, Left and Right a horizontal one.
        const bool vertical = mouth == Direction::Up || mouth == Direction::Down;
        // The exit goes into the corner cell, away from the piece under test in the middle.
        MapInfo map = Board(3, 3, {2, 2});
        map.TracksInMap.push_back(PieceAt({1, 1},
                                          vertical ? TrackType::VerticalTrack : TrackType::HorizontalTrack,
                                          TrackFunctionType::Tunnel, TrackColor::Color_3, mouth));
        Load(map);
        NodeTrackView* v = TrackView({1, 1});
        SceneObject* tunnel = v->Model()->Find("Tunnel");
        ASSERT_TRUE(tunnel->activeSelf());
        ExpectNear(tunnel->forward(), SideVector(mouth));
        ExpectNear(tunnel->up(), {0, 0, -1});
        EXPECT_EQ(MaterialOf(tunnel), Material("GameElements/Track/Function/TunnelMaterial/Color_3"));
        EXPECT_TRUE(tunnel->Find("ColorMark/Color_3")->activeSelf());

        // The middle of the mouth's edge, (0, 0.5, 0) for Up. The curve of the mouth runs from
        // there to the centre and the other curve from the centre back to it, so neither touches
        // the closed side.
        const glm::vec3 edge = SideVector(mouth) * 0.5f;
        platform::Spline* in = v->GetSplineByExitDirection(mouth);
        platform::Spline* out = v->GetSplineByExitDirection(routing::Opposite(mouth));
        // The count is asserted first because the lines below index both points.
        ASSERT_EQ(in->pointCount(), 2u);
        ASSERT_EQ(out->pointCount(), 2u);
        ExpectNear(in->point(0)->sceneObject().localPosition(), edge);
        ExpectNear(in->point(1)->sceneObject().localPosition(), {0, 0, 0});
        ExpectNear(out->point(0)->sceneObject().localPosition(), {0, 0, 0});
        ExpectNear(out->point(1)->sceneObject().localPosition(), edge);
        // Half of a cell that is one unit wide; a curve that still crossed the whole piece would
        // measure 1.
        EXPECT_NEAR(in->length(), 0.5f, 1e-5f);
        EXPECT_EQ(v->GetSplineByExitDirection(Direction::None), nullptr);
        // The same view and level members serve the next mouth, so both are emptied here, the view
        // before the level whose pieces it follows.
        view->UnloadView();
        level.CleanUp();
    }
}

TEST_F(FunctionLookTest, RailingsSwingOpenAndShutWithTheirSignals) {
    MapInfo map = Board(3, 3, {2, 2});
    map.TracksInMap.push_back(
        PieceAt({1, 1}, TrackType::VerticalTrack, TrackFunctionType::Railing, TrackColor::Color_1));
    Load(map);
    SceneObject* railingObject = ModelAt({1, 1})->Find("Railing");
    ASSERT_TRUE(railingObject->activeSelf());
    auto* railing = railingObject->GetComponent<Railing>();
    auto* box = railingObject->GetComponent<platform::BoxCollider>();
    SceneObject* barrier = railing->Barrier();
    const auto material = Material("GameElements/Track/Function/RailingMaterial/Color_1");
    for (const char* part : {"1", "2"})
        EXPECT_EQ(MaterialOf(barrier->Find(part)), material) << part;
    const float centreX = view->GetNodePositionLocal({1, 1}).x;

    struct Stage {
        bool open;
        glm::vec3 angles;
    };
    // Closed as the map says, then each signal of its colour toggles it; other colours do nothing.
    for (Stage stage : {Stage{false, {0, 0, 0}}, Stage{true, {0, 0, 90}}, Stage{false, {0, 0, 0}}}) {
        SCOPED_TRACE(stage.open ? "open" : "closed");
        // This flag belongs to the level, while the collider and the angles belong to the model.
        // Checking them side by side shows that both followed the same signal.
        EXPECT_EQ(level.GetTrackNodeByIndex({1, 1})->IsRailingOpen, stage.open);
        // The collider is on exactly while the railing is shut.
        EXPECT_EQ(box->enabled(), !stage.open);
        ExpectNear(barrier->localEulerAngles(), stage.angles);
        // Closed, the arm lies across both rails (0.13 either side of the middle); open, it lies
        // wholly beside the track.
        auto [lo1, hi1] = WorldBounds(barrier->Find("1"));
        auto [lo2, hi2] = WorldBounds(barrier->Find("2"));
        // The two parts count as one arm, measured from the middle of the track. An extent of -0.2
        // to 0.2 passes as closed, and one of 0.2 to 0.6 passes as open.
        const float lo = std::min(lo1.x, lo2.x) - centreX, hi = std::max(hi1.x, hi2.x) - centreX;
        if (stage.open)
            EXPECT_TRUE(lo > 0.18f || hi < -0.18f) << lo << " .. " << hi;
        else
            EXPECT_TRUE(lo < -0.16f && hi > 0.16f) << lo << " .. " << hi;
        // The foreign colour is sent first and checked at once. After the matching signal, a wrong
        // toggle could no longer be told from a right one.
        signal.DispatchEvent<TrackNodeClickEvent>(TrackColor::Color_2);
        EXPECT_EQ(level.GetTrackNodeByIndex({1, 1})->IsRailingOpen, stage.open);
        // Sets up the next stage: closed, open, closed. The toggle after the last stage is not
        // checked.
        signal.DispatchEvent<TrackNodeClickEvent>(TrackColor::Color_1);
    }
}

TEST_F(FunctionLookTest, AnOpenRailingStartsOpen) {
    MapInfo map = Board(3, 3, {2, 2});
    // The final argument is the opening state stored in the map. No signal follows in this test,
    // so the arm and the collider must take the open pose while the model is built.
    map.TracksInMap.push_back(PieceAt({1, 1}, TrackType::HorizontalTrack, TrackFunctionType::Railing,
                                      TrackColor::Color_2, Direction::None, true));
    Load(map);
    auto* railing = ModelAt({1, 1})->Find("Railing")->GetComponent<Railing>();
    EXPECT_TRUE(railing->IsOpen());
    EXPECT_FALSE(railing->CollisionBox()->enabled());
    ExpectNear(railing->Barrier()->localEulerAngles(), {0, 0, 90});
}

TEST_F(FunctionLookTest, ButtonsShowTheirColourAndHandItToTheirBehaviour) {
    ModelBehaviours withButton;
    withButton.button = [](SceneObject& button) { button.AddComponent<FakeButton>(); };
    // The behaviour has to be registered before Load, because the models are built there and the
    // hook that adds FakeButton runs on their button part.
    RegisterWith(withButton);
    MapInfo map = Board(3, 3, {2, 2});
    map.TracksInMap.push_back(
        PieceAt({1, 1}, TrackType::HorizontalTrack, TrackFunctionType::Button, TrackColor::Color_3));
    Load(map);
    SceneObject* button = ModelAt({1, 1})->Find("Button");
    ASSERT_TRUE(button->activeSelf());
    EXPECT_EQ(MaterialOf(button), Material("GameElements/Track/Function/ButtonMaterial/Color_3"));
    auto* behaviour = button->GetComponent<FakeButton>();
    // Stops the test if the hook never ran, since the next line reads through this pointer.
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->color, TrackColor::Color_3);
    EXPECT_TRUE(button->Find("ColorMark/Color_3")->activeSelf());
    // Just the mark of the button's own colour may show; a second active one would make the colour
    // ambiguous.
    EXPECT_FALSE(button->Find("ColorMark/Color_1")->activeSelf());
    auto* pad = button->GetComponent<platform::BoxCollider>();
    EXPECT_TRUE(pad->isTrigger());
    EXPECT_TRUE(pad->CanTouch());
}

// A reshaped piece keeps what its function part does: a button that the player may reshape (not
// fixed) still has its trigger afterwards.
TEST_F(FunctionLookTest, AReshapedButtonIsStillAButton) {
    MapInfo map = Board(3, 3, {2, 2});
    map.TracksInMap.push_back(
        PieceAt({1, 1}, TrackType::VerticalTrack, TrackFunctionType::Button, TrackColor::NotFixed));
    // The neighbour on the right gives the new exit something to meet, which turns the vertical
    // piece into a horizontal one.
    map.TracksInMap.push_back(PieceAt({2, 1}, TrackType::HorizontalTrack));
    Load(map);
    NodeTrack* button = level.GetTrackNodeByIndex({1, 1});
    ASSERT_FALSE(button->IsFixed);
    // Reshapes the piece through the level, so the model has to be rebuilt in answer to the
    // piece's own change.
    button->AddExit(Direction::Right);
    ASSERT_EQ(button->TrackType, TrackType::HorizontalTrack);
    // Fetched only after the change, because a reshape replaces the model and an earlier pointer
    // would refer to the old one.
    SceneObject* rebuilt = ModelAt({1, 1});
    EXPECT_TRUE(rebuilt->Find("Button")->activeSelf());
    EXPECT_TRUE(rebuilt->Find("Button")->GetComponent<platform::BoxCollider>()->CanTouch());
}

// The engine beside the exit piece: direction from the piece's shape and edge, offset and rotation
// from the placement table.
TEST_F(FunctionLookTest, TheEngineStandsBesideTheExitPiece) {
    struct Case {
        Vec2i exit;
        TrackType shape;
        Direction direction;
        glm::vec3 offset;
        glm::vec3 forward;  // where the engine's front points
    };
    // The first two rows share cell and result but not shape, so a curve that leads off the edge
    // has to be placed just like a straight piece.
    const Case cases[] = {
        {{2, 4}, TrackType::VerticalTrack, Direction::Up, {0, 1.1f, 0}, {0, 1, 0}},
        {{2, 4}, TrackType::RotateR_D, Direction::Up, {0, 1.1f, 0}, {0, 1, 0}},
        {{2, 0}, TrackType::VerticalTrack, Direction::Down, {0, -1.1f, 0}, {0, -1, 0}},
        {{4, 2}, TrackType::HorizontalTrack, Direction::Left, {-1.1f, 0, 0}, {-1, 0, 0}},
        {{0, 2}, TrackType::HorizontalTrack, Direction::Right, {1.1f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CellName(c.exit) + " " + std::to_string(static_cast<int>(c.shape)));
        MapInfo map = Board(5, 5, c.exit);
        map.TracksInMap.push_back(PieceAt(c.exit, c.shape, TrackFunctionType::Normal, TrackColor::Color_1));
        Load(map);
        // The size passed here must agree with the board made above, because the edge on which the
        // piece lies is judged by it.
        EXPECT_EQ(TrainBoxPlacement::GetRailwayEngineDirection(*level.GetTrackNodeByIndex(c.exit), {5, 5}),
                  c.direction);
        SceneObject* engine = element->Find("RailwayEngine_" + CellName(c.exit));
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(TrackView(c.exit)->RailwayEngine(), engine);
        // The offset counts from the centre of the exit's cell. With cells one unit wide, 1.1 puts
        // the engine slightly beyond the centre of the neighbouring cell.
        ExpectNear(engine->localPosition(), view->GetNodePositionLocal(Vec2(c.exit)) + c.offset);
        // The front is the engine's local y axis. Subtracting the position leaves the direction
        // alone, whatever the place of the board.
        ExpectNear(engine->TransformPoint({0, 1, 0}) - engine->position(), c.forward);
        ExpectNear(engine->Find("Body")->up(), {0, 0, -1});
        view->UnloadView();
        level.CleanUp();
        // Destroyed objects leave their parent at the end of the frame, so the children are
        // counted only after it. The engine must be gone too, although it hangs under the element
        // root and not under its piece.
        Frame();
        EXPECT_EQ(element->ChildCount(), 0u);
    }
}

TEST_F(FunctionLookTest, TheEngineStaysThroughRebuildsAndLeavesWithItsPiece) {
    MapInfo map = Board(4, 4, {1, 3});
    map.TracksInMap.push_back(PieceAt({1, 3}, TrackType::L_R_D_1));  // not fixed
    Load(map);
    NodeTrack* exitPiece = level.GetTrackNodeByIndex({1, 3});
    SceneObject* engine = TrackView({1, 3})->RailwayEngine();
    ASSERT_NE(engine, nullptr);
    // The click switches the junction and rebuilds the model of the piece. The engine must be the
    // very same object afterwards, neither made again nor hidden with the old model.
    exitPiece->OnNodeClick(false);
    EXPECT_EQ(TrackView({1, 3})->RailwayEngine(), engine);
    EXPECT_TRUE(engine->activeSelf());
    ASSERT_TRUE(level.RemoveTrack(exitPiece));
    // The removal is complete only after this frame; looking up the engine by name before it could
    // still find the object.
    Frame();
    EXPECT_EQ(element->Find("RailwayEngine_(1, 3)"), nullptr);
}

TEST_F(FunctionLookTest, ThePlacementTableRefusesOtherDirections) {
    // The cast makes a Direction for which the tables have no row.
    const auto bad = static_cast<Direction>(3);
    // One loop can hold all three lookups because they share a signature.
    for (auto lookup : {&TrainBoxPlacement::GetRotationByDirection,
                        &TrainBoxPlacement::GetRailwayEnginePositionOffsetByDirection,
                        &TrainBoxPlacement::GetRailwayEngineRotationByDirection}) {
        try {
            lookup(bad);
            // Reached only when a lookup returns instead of throwing. Another type of exception
            // passes the handler and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            // The text must name the argument, so a bare out_of_range from a container's own
            // lookup would not be enough.
            EXPECT_NE(std::string(e.what()).find("direction"), std::string::npos);
        }
    }
    // None has its own row.
    ExpectNear(TrainBoxPlacement::GetRotationByDirection(Direction::None), {-90, 0, 0});
}

}  // namespace
}  // namespace quillo::test
