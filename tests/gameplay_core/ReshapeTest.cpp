// Reshaping a piece when a drag adds an exit: which exits survive, straights from lone exits, and the
// exit dropped when four would remain.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gameplay/core/Routing.h"

namespace quillo::test {
namespace {

using D = Direction;
using T = TrackType;

// Takes the list by value, so sorting never disturbs the caller's exits. Order follows the
// enumerator values, and duplicates stay in place, so a piece listing one exit twice would still
// differ from the expected set.
std::vector<Direction> Sorted(std::vector<Direction> exits) {
    std::sort(exits.begin(), exits.end());
    return exits;
}

// The piece under test sits at (2, 2) of a 5 x 5 board. Each neighbour side listed in `pointing` holds a
// piece with an exit back towards the centre; `away` sides hold a piece that does not point back, and
// `stones` sides a stone.
struct ReshapeCase {
    // Becomes the suffix of the generated test name through the lambda at the end of the
    // instantiation, so it has to be unique within the suite and may hold only letters, digits and
    // underscores.
    std::string name;
    T start;
    // A side may stand in at most one of the three neighbour lists, because each entry places its
    // own node in that side's cell.
    std::vector<D> pointing;
    std::vector<D> away;
    std::vector<D> stones;
    // Has to be a side that `start` lacks. An exit the piece already has changes nothing, and the
    // check for exactly one reported shape would then fail.
    D added;
    T result;
    std::vector<D> exits;  // as a set
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReshapeCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ReshapeCase& c, std::ostream* os) {
    *os << c.name;
}

// BoardFixture already brings in the testing::Test base, so only the parameter interface is added
// here. TestWithParam would bring in that base a second time.
class ReshapeTest : public BoardFixture, public testing::WithParamInterface<ReshapeCase> {};

// For D::Right the neighbour lies at (3, 2) and is horizontal, so its Left exit faces the centre.
T PointingBack(D side) {
    // A straight through the neighbour, so it has the exit opposite to `side`.
    return side == D::Left || side == D::Right ? T::HorizontalTrack : T::VerticalTrack;
}

// The straight lies across the line to the centre. For D::Right the neighbour at (3, 2) is
// vertical with exits Up and Down, so the cell is occupied but offers no connection.
T PointingAway(D side) {
    return side == D::Left || side == D::Right ? T::VerticalTrack : T::HorizontalTrack;
}

// Builds the centre piece and its neighbours, adds one exit, then checks the shape, the exit list,
// the report to the view and the neighbours. One body serves every case, so a new situation needs
// only a new row.
TEST_P(ReshapeTest, Reshapes) {
    const ReshapeCase& c = GetParam();
    // With the centre at (2, 2) all four neighbours are on the board, which leaves edge handling
    // to a separate test below.
    InitLevel(5, 5);
    const Vec2i centre{2, 2};
    std::vector<std::unique_ptr<NodeBase>> nodes;
    nodes.push_back(Piece(centre, c.start));
    for (D side : c.pointing)
        nodes.push_back(Piece(centre + routing::Step(side), PointingBack(side)));
    for (D side : c.away)
        nodes.push_back(Piece(centre + routing::Step(side), PointingAway(side)));
    for (D side : c.stones)
        nodes.push_back(Stone(centre + routing::Step(side)));
    // Ownership of the nodes moves into the level here, so the piece is looked up again through
    // the board instead of being read from `nodes`.
    level.Setup(std::move(nodes));
    NodeTrack* piece = TrackAt(centre);
    FakeTrackView view;
    // Following starts only after the setup, so the recorded shapes are those that AddExit causes.
    view.Follow(piece);

    piece->AddExit(c.added);

    EXPECT_EQ(piece->TrackType, c.result);
    EXPECT_EQ(Sorted(piece->Exits), Sorted(c.exits));
    // The type and the exit list are stored side by side on the piece. This ties them together:
    // the list must hold exactly the exits the routing table gives for the new type.
    EXPECT_EQ(Sorted(piece->Exits), Sorted(routing::ExitVector(piece->TrackType)));
    EXPECT_TRUE(piece->HasExitDirection(c.added));
    // One report with the final shape is expected. An intermediate shape, or a second report of
    // the same one, would fail here.
    EXPECT_EQ(view.shapes, std::vector<T>{c.result});
    // Neighbours keep their shapes.
    for (D side : c.pointing) {
        EXPECT_EQ(TrackAt(centre + routing::Step(side))->TrackType, PointingBack(side));
    }
}

// The rows follow one rule: an old exit survives only if its neighbour points back, and the new
// exit is always kept. A single exit left over becomes a straight through it, two give a curve or
// straight, and three give a junction in its first setting. With four, one goes: U_D_R_1 connected
// on all sides plus Left would have Up, Down, Right and Left, so Down is dropped and L_R_U_1
// remains.
INSTANTIATE_TEST_SUITE_P(
    AddExit, ReshapeTest,
    testing::Values(
        // A drag from a lone vertical piece towards a piece pointing back makes it horizontal.
        ReshapeCase{"LoneVerticalTurnsTowardsTheDrag",
                    T::VerticalTrack,
                    {D::Right},
                    {},
                    {},
                    D::Right,
                    T::HorizontalTrack,
                    {D::Left, D::Right}},
        ReshapeCase{"NoConnectedNeighboursGivesAStraight",
                    T::HorizontalTrack,
                    {},
                    {},
                    {},
                    D::Up,
                    T::VerticalTrack,
                    {D::Up, D::Down}},
        ReshapeCase{"ExitsThatMeetNothingPointingBackAreDropped",
                    T::VerticalTrack,
                    {},
                    {D::Up, D::Down},
                    {},
                    D::Left,
                    T::HorizontalTrack,
                    {D::Left, D::Right}},
        ReshapeCase{"StonesDoNotHoldAnExit",
                    T::VerticalTrack,
                    {},
                    {},
                    {D::Up, D::Down},
                    D::Right,
                    T::HorizontalTrack,
                    {D::Left, D::Right}},
        ReshapeCase{"AConnectedExitAndTheNewOneMakeACurve",
                    T::VerticalTrack,
                    {D::Down},
                    {},
                    {},
                    D::Right,
                    T::RotateR_D,
                    {D::Right, D::Down}},
        ReshapeCase{
            "CurveUpLeft", T::HorizontalTrack, {D::Left}, {}, {}, D::Up, T::RotateL_U, {D::Up, D::Left}},
        ReshapeCase{
            "CurveUpRight", T::HorizontalTrack, {D::Right}, {}, {}, D::Up, T::RotateR_U, {D::Up, D::Right}},
        ReshapeCase{"CurveDownLeft",
                    T::HorizontalTrack,
                    {D::Left},
                    {},
                    {},
                    D::Down,
                    T::RotateL_D,
                    {D::Down, D::Left}},
        ReshapeCase{"CrossingAConnectedStraightMakesAJunction",
                    T::HorizontalTrack,
                    {D::Left, D::Right},
                    {},
                    {},
                    D::Up,
                    T::L_R_U_1,
                    {D::Up, D::Left, D::Right}},
        ReshapeCase{"JunctionDownwards",
                    T::HorizontalTrack,
                    {D::Left, D::Right},
                    {},
                    {},
                    D::Down,
                    T::L_R_D_1,
                    {D::Down, D::Left, D::Right}},
        ReshapeCase{"JunctionSideways",
                    T::VerticalTrack,
                    {D::Up, D::Down},
                    {},
                    {},
                    D::Right,
                    T::U_D_R_1,
                    {D::Up, D::Down, D::Right}},
        ReshapeCase{"ASecondSettingBecomesTheFirst",
                    T::L_R_U_2,
                    {D::Left, D::Right},
                    {},
                    {},
                    D::Down,
                    T::L_R_D_1,
                    {D::Down, D::Left, D::Right}},
        // Four exits: the new exit decides which one goes.
        ReshapeCase{"FourExitsAddedLeftDropsDown",
                    T::U_D_R_1,
                    {D::Up, D::Down, D::Right, D::Left},
                    {},
                    {},
                    D::Left,
                    T::L_R_U_1,
                    {D::Left, D::Right, D::Up}},
        ReshapeCase{"FourExitsAddedRightDropsUp",
                    T::U_D_L_1,
                    {D::Up, D::Down, D::Right, D::Left},
                    {},
                    {},
                    D::Right,
                    T::L_R_D_1,
                    {D::Left, D::Right, D::Down}},
        ReshapeCase{"FourExitsAddedUpDropsRight",
                    T::L_R_D_2,
                    {D::Up, D::Down, D::Right, D::Left},
                    {},
                    {},
                    D::Up,
                    T::U_D_L_1,
                    {D::Up, D::Down, D::Left}},
        ReshapeCase{"FourExitsAddedDownDropsLeft",
                    T::L_R_U_1,
                    {D::Up, D::Down, D::Right, D::Left},
                    {},
                    {},
                    D::Down,
                    T::U_D_R_1,
                    {D::Up, D::Down, D::Right}},
        // A junction whose old exits no longer meet anything shrinks back to a straight.
        ReshapeCase{"UnconnectedJunctionShrinks",
                    T::U_D_L_1,
                    {},
                    {},
                    {},
                    D::Right,
                    T::HorizontalTrack,
                    {D::Left, D::Right}}),
    [](const testing::TestParamInfo<ReshapeCase>& p) { return p.param.name; });

class AddExitTest : public BoardFixture {};

TEST_F(AddExitTest, AnExitThePieceHasChangesNothing) {
    InitLevel(3, 3);
    // The piece has no neighbours on purpose. If adding Right ran the reshape anyway, Up would be
    // dropped as unconnected and the curve would turn into a horizontal straight.
    Setup(Piece({1, 1}, T::RotateR_U));
    NodeTrack* piece = TrackAt({1, 1});
    FakeTrackView view;
    view.Follow(piece);
    piece->AddExit(D::Right);
    piece->AddExit(D::Up);
    EXPECT_EQ(piece->TrackType, T::RotateR_U);
    // Compared without sorting, since even the order of the list must stay untouched.
    EXPECT_EQ(piece->Exits, (std::vector<D>{D::Up, D::Right}));
    EXPECT_TRUE(view.shapes.empty());
}

TEST_F(AddExitTest, ValuesThatAreNotASideAreIgnored) {
    InitLevel(3, 3);
    Setup(Piece({1, 1}, T::HorizontalTrack));
    NodeTrack* piece = TrackAt({1, 1});
    // Sides have the values 1, 2, 4 and 8. None is 0, 3 is the bits of Left and Right together,
    // and 16 lies past Down, so these cover empty, combined and out-of-range values.
    for (D d : {D::None, static_cast<D>(3), static_cast<D>(16)})
        piece->AddExit(d);
    EXPECT_EQ(piece->TrackType, T::HorizontalTrack);
    EXPECT_EQ(piece->Exits, (std::vector<D>{D::Left, D::Right}));
}

TEST_F(AddExitTest, APieceAtTheEdgeFindsNoNeighbourOffTheBoard) {
    InitLevel(3, 3);
    // Only the piece at (1, 0) points back. Left and Down would look at (-1, 0) and (0, -1), so
    // both exits are dropped and the lone Right is completed to a straight. That brings Left back
    // although it leads off the board: completing a straight ignores the edge.
    Setup(Piece({0, 0}, T::RotateL_D), Piece({1, 0}, T::HorizontalTrack));
    NodeTrack* piece = TrackAt({0, 0});
    piece->AddExit(D::Right);  // Left and Down lead off the board
    EXPECT_EQ(piece->TrackType, T::HorizontalTrack);
    EXPECT_EQ(Sorted(piece->Exits), Sorted({D::Left, D::Right}));
}

// A drag along a row, as the game controller feeds it: each new piece points back at the previous one
// and the previous one turns towards it; the turn at the end becomes a curve.
TEST_F(AddExitTest, ADragAlongARowChainsPiecesAndTurns) {
    // The pointers are kept across later AddTrack calls, so the test relies on placed pieces
    // staying at the same address.
    InitLevel(5, 5);
    NodeTrack* a = level.AddTrack({0, 0}, T::VerticalTrack, false);
    NodeTrack* b = level.AddTrack({1, 0}, T::HorizontalTrack, false);
    a->AddExit(D::Right);
    NodeTrack* c = level.AddTrack({2, 0}, T::HorizontalTrack, false);
    // Changes nothing, because b is horizontal and already has its Right exit.
    b->AddExit(D::Right);
    NodeTrack* d = level.AddTrack({2, 1}, T::VerticalTrack, false);
    // The Left exit of c meets b and stays, while Right faces the empty cell (3, 0) and goes. Left
    // and Up together make RotateL_U.
    c->AddExit(D::Up);
    EXPECT_EQ(a->TrackType, T::HorizontalTrack);
    EXPECT_EQ(b->TrackType, T::HorizontalTrack);
    EXPECT_EQ(c->TrackType, T::RotateL_U);
    EXPECT_EQ(d->TrackType, T::VerticalTrack);
}

TEST_F(AddExitTest, APieceOffAnyBoardReshapesAlone) {
    // The piece is never handed to a level, so there is no board to search for neighbours. Both
    // old exits count as unconnected, and Down alone becomes a vertical straight.
    auto piece = Piece({4, 4}, T::HorizontalTrack);
    piece->AddExit(D::Down);
    EXPECT_EQ(piece->TrackType, T::VerticalTrack);
    EXPECT_EQ(Sorted(piece->Exits), Sorted({D::Up, D::Down}));
}

TEST_F(AddExitTest, RoutingFollowsTheNewShape) {
    InitLevel(5, 5);
    Setup(Piece({2, 2}, T::HorizontalTrack), Piece({1, 2}, T::HorizontalTrack),
          Piece({3, 2}, T::HorizontalTrack));
    NodeTrack* piece = TrackAt({2, 2});
    piece->AddExit(D::Up);
    // An assertion that stops the test, because the routes below hold only for this junction
    // setting.
    ASSERT_EQ(piece->TrackType, T::L_R_U_1);
    // The argument is the side a piece is entered by and the result the side it is left by. In
    // L_R_U_1 the entries Right and Up both lead out Left, and entering from Left takes the branch
    // Up.
    EXPECT_EQ(piece->GetExitDirection(D::Right), D::Left);
    EXPECT_EQ(piece->GetExitDirection(D::Up), D::Left);
    EXPECT_EQ(piece->GetExitDirection(D::Left), D::Up);
}

}  // namespace
}  // namespace quillo::test
