// The next-piece lookup and the direction and curve rules on small hand-built boards.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/motion/TrackAhead.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::test {
namespace {

// The defaults describe a plain piece, for which only cell and type need naming. They also set
// Color_1, and that shared colour is what makes T1 and T2 partners below.
std::unique_ptr<NodeTrack> Piece(Vec2i cell, TrackType type,
                                 TrackFunctionType function = TrackFunctionType::Normal,
                                 Direction mouth = Direction::Down, TrackColor color = TrackColor::Color_1) {
    return std::make_unique<NodeTrack>(cell, type, function, mouth, color, false, true);
}

// A 4 x 3 board:
//   y=2  T1 .  .  T3       T1 tunnel mouth Right (colour 1), T3 tunnel mouth Left (colour 2)
//   y=1  -  ┘  #  T2       T2 tunnel mouth Up (colour 1)
//   y=0  |  .  .  .
class RoutingTest : public testing::Test {
protected:
    RoutingTest() {
        cfgLevelData config;
        config.RailNum = 10;
        config.StarRating = {10, 6, 4};
        MapInfo map;
        map.MapX = 4;
        map.MapY = 3;
        // The board gets its size of 4 x 3 here, before Setup takes over the pieces.
        level.Init(config, map, SceneInfo{}, 1);
        std::vector<std::unique_ptr<NodeBase>> nodes;
        nodes.push_back(Piece({0, 0}, TrackType::VerticalTrack));
        nodes.push_back(Piece({0, 1}, TrackType::HorizontalTrack));
        nodes.push_back(Piece({1, 1}, TrackType::RotateL_U));
        // The stone fills its cell but is no NodeTrack, so a track lookup there has to come back
        // empty just as it does for a free cell.
        nodes.push_back(std::make_unique<NodeObstacle>(Vec2i{2, 1}, ObstacleType::Stone));
        nodes.push_back(
            Piece({0, 2}, TrackType::HorizontalTrack, TrackFunctionType::Tunnel, Direction::Right));
        // The hole lies opposite the mouth: T2 opens upwards, so a car enters its hole heading
        // Down. T1 opens to the right and is entered heading Left.
        nodes.push_back(Piece({3, 1}, TrackType::VerticalTrack, TrackFunctionType::Tunnel, Direction::Up));
        nodes.push_back(Piece({3, 2}, TrackType::HorizontalTrack, TrackFunctionType::Tunnel, Direction::Left,
                              TrackColor::Color_2));
        level.Setup(std::move(nodes));
    }
    NodeTrack* At(Vec2i cell) { return level.GetTrackNodeByIndex(cell); }

    // Declared before the level so that a context is alive for the level's whole life.
    GameContext context{platform::Runtime::CreateHeadless()};
    Level level;
};

// The next cell is compared only when found is true, so the cases that find nothing leave it
// empty.
struct NextCase {
    const char* name;
    Vec2i cell;
    Direction d;
    bool found;
    Vec2i next;
};

// An ordinary step looks at the neighbour and needs an exit there facing back: from (0, 1) heading
// Right, the curve at (1, 1) has a Left side and is found. Heading into a tunnel's hole skips the
// neighbour and answers the partner of the same colour, wherever it stands.
TEST_F(RoutingTest, NextTrack) {
    const NextCase cases[] = {
        {"straight on", {0, 0}, Direction::Up, false, {}},  // (0, 1) is horizontal: no Down exit
        {"into a curve", {0, 1}, Direction::Right, true, {1, 1}},
        {"a piece that points elsewhere", {1, 1}, Direction::Down, false, {}},
        {"a stone", {1, 1}, Direction::Right, false, {}},
        {"an empty cell", {0, 0}, Direction::Right, false, {}},
        {"off the board", {0, 1}, Direction::Left, false, {}},
        {"off the top", {1, 1}, Direction::Up, false, {}},
        {"into the hole of T1: out of T2", {0, 2}, Direction::Left, true, {3, 1}},
        {"into the hole of T2: out of T1", {3, 1}, Direction::Down, true, {0, 2}},
        {"out of a mouth: the neighbour's rule", {0, 2}, Direction::Right, false, {}},
        {"a tunnel without a partner of its colour", {3, 2}, Direction::Right, false, {}},
        {"no direction: the own cell, through its side Left", {0, 1}, Direction::None, true, {0, 1}},
    };
    for (const NextCase& c : cases) {
        const NodeTrack* next = NextTrack(level, c.cell, c.d);
        EXPECT_EQ(next != nullptr, c.found) << c.name;
        if (next != nullptr && c.found) {
            EXPECT_EQ(next->Index, c.next) << c.name;
        }
    }
}

// Adding one to 2147483647 or taking one from the lowest int would overflow, so the lookup must
// cope with such cells without a wrapped neighbour being found. The lowest value is written as a
// subtraction because 2147483648 does not fit an int literal.
TEST_F(RoutingTest, CellsAtTheEdgeOfTheIntegerRangeFindNothing) {
    EXPECT_EQ(NextTrack(level, {2147483647, 1}, Direction::Right), nullptr);
    EXPECT_EQ(NextTrack(level, {-2147483647 - 1, 1}, Direction::Left), nullptr);
}

TEST_F(RoutingTest, DirectionAndCurveOnEnteringAPiece) {
    struct Case {
        const char* name;
        Vec2i from;  // (-1, -1): no piece
        Vec2i onto;
        Direction old;
        Direction direction;
        Direction side;
    };
    // Normally the entry side is opposite the old heading: going Right onto the curve at (1, 1)
    // enters by Left and leaves by Up. Coming out of a partner tunnel breaks that rule: the old
    // heading Left would give Right, but T2 is entered from Down, behind its mouth, and the new
    // heading is Up.
    const Case cases[] = {
        {"through a straight", {0, 0}, {0, 1}, Direction::Up, Direction::Left, Direction::Down},
        {"round a curve", {0, 1}, {1, 1}, Direction::Right, Direction::Up, Direction::Left},
        {"into a mouth, towards the hole",
         {-1, -1},
         {0, 2},
         Direction::Left,
         Direction::Left,
         Direction::Right},
        {"out of the partner, towards its mouth",
         {0, 2},
         {3, 1},
         Direction::Left,
         Direction::Up,
         Direction::Down},
        // Leaving a tunnel, the body enters through the side facing the mouth it came out of.
        {"from a mouth onto the next piece", {3, 1}, {0, 1}, Direction::Up, Direction::Left, Direction::Down},
    };
    // Both functions see only the two routes and the old heading, not the distance between the
    // cells, so a case may pair pieces that are not neighbours, such as (3, 1) and (0, 1).
    for (const Case& c : cases) {
        const NodeTrack* from = c.from.x < 0 ? nullptr : At(c.from);
        const NodeTrack& onto = *At(c.onto);
        EXPECT_EQ(routing::HeadingOnEntering(RouteOf(from), RouteOf(onto), c.old), c.direction) << c.name;
        EXPECT_EQ(routing::EntrySide(RouteOf(from), RouteOf(onto), c.old), c.side) << c.name;
    }
}

}  // namespace
}  // namespace quillo::test
