// Direction and shape tables, checked entry by entry against hand-written expectations.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/TrackManager.h"

namespace quillo {
namespace {

using D = Direction;
using T = TrackType;

// Holds the direction helpers and the track shape tables to literal rows, so a changed entry fails
// with the row it belongs to. One table of shapes serves both the entry-by-entry check and the
// rule that a car leaves by another exit; the other tests bring small tables of their own. The
// derivation tests go the opposite way, from a set of exits back to a shape. The calls are static
// and no board is built, so the tests need no order. The order Left, Right, Up, Down set here is
// also the column order of the routes, so the two must change together.
const Direction kEntries[] = {D::Left, D::Right, D::Up, D::Down};

TEST(DirectionTables, VectorsAndOpposites) {
    struct Row {
        Direction d;
        Vec2i vector;
        Direction opposite;
    };
    // Values that are not exactly one side fall back to the zero vector and to Left as the
    // opposite. That covers None, 3 (the Left and Right bits together), 16 and -1, so an opposite
    // of Left does not prove that the input was Right.
    const Row rows[] = {
        {D::None, {0, 0}, D::Left},
        {D::Left, {-1, 0}, D::Right},
        {D::Right, {1, 0}, D::Left},
        {D::Up, {0, 1}, D::Down},
        {D::Down, {0, -1}, D::Up},
        {static_cast<D>(3), {0, 0}, D::Left},
        {static_cast<D>(16), {0, 0}, D::Left},
        {static_cast<D>(-1), {0, 0}, D::Left},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.d));
        EXPECT_EQ(DirectionUtility::GetVector(row.d), row.vector);
        EXPECT_EQ(DirectionManager::GetNegativeDirection(row.d), row.opposite);
    }
}

TEST(DirectionTables, IsNegativeOnlyForTwoOppositeSides) {
    struct Row {
        std::vector<Direction> exits;
        bool straight;
    };
    // A pair counts in either order, but a third exit makes the answer false even when two of the
    // three face each other. None with Left must be false although the opposite of None is Left,
    // so comparing one exit with the other's opposite is not enough.
    const Row rows[] = {
        {{D::Up, D::Down}, true},
        {{D::Down, D::Up}, true},
        {{D::Left, D::Right}, true},
        {{D::Right, D::Left}, true},
        {{D::Up, D::Right}, false},
        {{D::Left, D::Down}, false},
        {{D::Left, D::Right, D::Up}, false},
        {{D::Up}, false},
        {{}, false},
        {{D::None, D::Left}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DirectionManager::IsNegative(row.exits), row.straight) << testing::PrintToString(row.exits);
    }
}

struct ShapeRow {
    TrackType type;
    // Compared as a vector, so the order of the sides matters as well as the set.
    std::vector<Direction> exits;
    // Exit side for entry Left, Right, Up, Down.
    Direction route[4];
    std::string model;
};

// A route also has a value for sides the piece does not open to. Two-exit shapes then give their
// first listed exit: HorizontalTrack entered from Up gives Left. Junctions give their common side:
// L_R_U_1 entered from Down gives Left.
const std::vector<ShapeRow> kShapes = {
    {T::HorizontalTrack,
     {D::Left, D::Right},
     {D::Right, D::Left, D::Left, D::Left},
     "GameElements/Track/TwoExit/HorizontalTrack"},
    {T::VerticalTrack,
     {D::Up, D::Down},
     {D::Up, D::Up, D::Down, D::Up},
     "GameElements/Track/TwoExit/VerticalTrack"},
    {T::RotateR_U,
     {D::Up, D::Right},
     {D::Up, D::Up, D::Right, D::Up},
     "GameElements/Track/TwoExit/RightAndUpTrack"},
    {T::RotateR_D,
     {D::Right, D::Down},
     {D::Right, D::Down, D::Right, D::Right},
     "GameElements/Track/TwoExit/RightAndDownTrack"},
    {T::RotateL_D,
     {D::Left, D::Down},
     {D::Down, D::Left, D::Left, D::Left},
     "GameElements/Track/TwoExit/LeftAndDownTrack"},
    {T::RotateL_U,
     {D::Up, D::Left},
     {D::Up, D::Up, D::Left, D::Up},
     "GameElements/Track/TwoExit/LeftAndUpTrack"},
    {T::L_R_U_1,
     {D::Up, D::Left, D::Right},
     {D::Up, D::Left, D::Left, D::Left},
     "GameElements/Track/ThreeExit/L_R_U_Track_1"},
    {T::L_R_U_2,
     {D::Up, D::Left, D::Right},
     {D::Right, D::Up, D::Right, D::Right},
     "GameElements/Track/ThreeExit/L_R_U_Track_2"},
    {T::L_R_D_1,
     {D::Left, D::Right, D::Down},
     {D::Right, D::Down, D::Right, D::Right},
     "GameElements/Track/ThreeExit/L_R_D_Track_1"},
    {T::L_R_D_2,
     {D::Left, D::Right, D::Down},
     {D::Down, D::Left, D::Left, D::Left},
     "GameElements/Track/ThreeExit/L_R_D_Track_2"},
    {T::U_D_L_1,
     {D::Up, D::Down, D::Left},
     {D::Down, D::Down, D::Down, D::Left},
     "GameElements/Track/ThreeExit/U_D_L_Track_1"},
    {T::U_D_L_2,
     {D::Up, D::Down, D::Left},
     {D::Up, D::Up, D::Left, D::Up},
     "GameElements/Track/ThreeExit/U_D_L_Track_2"},
    {T::U_D_R_1,
     {D::Up, D::Down, D::Right},
     {D::Up, D::Up, D::Right, D::Up},
     "GameElements/Track/ThreeExit/U_D_R_Track_1"},
    {T::U_D_R_2,
     {D::Up, D::Down, D::Right},
     {D::Down, D::Down, D::Down, D::Right},
     "GameElements/Track/ThreeExit/U_D_R_Track_2"},
};

TEST(ShapeTables, EveryShapeHasItsExitsModelAndRouting) {
    // A shape added to the enum without a row here stops the test before the loop.
    ASSERT_EQ(kShapes.size(), static_cast<std::size_t>(kTrackTypeCount));
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(TrackManager::InitExits(row.type), row.exits);
        EXPECT_EQ(TrackManager::GetModelNameByType(row.type), row.model);
        // One index walks both arrays: route[2] is the exit for kEntries[2], which is Up.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TrackManager::GetExitDirection(row.type, kEntries[i]), row.route[i])
                << "entry " << static_cast<int>(kEntries[i]);
        }
    }
}

// A car that comes in through an exit leaves through another exit of the same piece.
TEST(ShapeTables, EntryThroughAnExitLeavesThroughAnotherExit) {
    for (const ShapeRow& row : kShapes) {
        for (Direction entry : row.exits) {
            const Direction out = TrackManager::GetExitDirection(row.type, entry);
            // The first check rules out turning back, the second rules out leaving by a closed
            // side.
            EXPECT_NE(out, entry) << row.model;
            EXPECT_NE(std::find(row.exits.begin(), row.exits.end(), out), row.exits.end()) << row.model;
        }
    }
}

// Every junction setting sends a car entering from its common side onto the branch, never straight on.
TEST(ShapeTables, JunctionCommonSideTakesTheBranch) {
    struct Row {
        TrackType type;
        Direction common;
        Direction branch;
    };
    // In L_R_U_1 the common side is Left: Left leads to Up, while Right and Up both lead to Left.
    // No entry leaves by Right in that setting; L_R_U_2 mirrors this with Right as the common
    // side.
    const Row rows[] = {
        {T::L_R_U_1, D::Left, D::Up},   {T::L_R_U_2, D::Right, D::Up},   {T::L_R_D_1, D::Right, D::Down},
        {T::L_R_D_2, D::Left, D::Down}, {T::U_D_L_1, D::Down, D::Left},  {T::U_D_L_2, D::Up, D::Left},
        {T::U_D_R_1, D::Up, D::Right},  {T::U_D_R_2, D::Down, D::Right},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TrackManager::GetExitDirection(row.type, row.common), row.branch);
        EXPECT_EQ(
            TrackManager::GetExitDirection(row.type, DirectionManager::GetNegativeDirection(row.common)),
            row.common);
        EXPECT_EQ(TrackManager::GetExitDirection(row.type, row.branch), row.common);
    }
}

TEST(ShapeTables, ValuesOutsideTheShapes) {
    // With 14 shapes numbered from 0, -1 and 14 are the nearest values outside the range.
    for (int value : {-1, 14, 99}) {
        const auto type = static_cast<TrackType>(value);
        EXPECT_TRUE(TrackManager::InitExits(type).empty());
        for (Direction entry : kEntries)
            EXPECT_EQ(TrackManager::GetExitDirection(type, entry), D::Down);
        try {
            (void)TrackManager::GetModelNameByType(type);
            // Reached only when nothing was thrown. It records a failure and lets the remaining
            // checks run.
            ADD_FAILURE() << "no error for " << value;
        } catch (const std::out_of_range& error) {
            // A search backwards from position 0 can match only at the start, so this asks whether
            // the message begins with "type".
            EXPECT_EQ(std::string(error.what()).rfind("type", 0), 0u) << error.what();
        }
        EXPECT_FALSE(TrackManager::IsJunction(type));
        // An unknown value comes back unchanged instead of being paired with a neighbour.
        EXPECT_EQ(TrackManager::GetSwitchedType(type), type);
    }
}

TEST(ShapeTables, SwitchPairsJunctionSettings) {
    const std::pair<TrackType, TrackType> pairs[] = {{T::L_R_U_1, T::L_R_U_2},
                                                     {T::L_R_D_1, T::L_R_D_2},
                                                     {T::U_D_L_1, T::U_D_L_2},
                                                     {T::U_D_R_1, T::U_D_R_2}};
    for (auto [first, second] : pairs) {
        EXPECT_EQ(TrackManager::GetSwitchedType(first), second);
        EXPECT_EQ(TrackManager::GetSwitchedType(second), first);
        // Both settings list the same sides in the same order, so a switch changes the routing and
        // leaves the openings alone.
        EXPECT_EQ(TrackManager::InitExits(first), TrackManager::InitExits(second));
    }
    // Values 0 to 5 are the two-exit shapes; the junction settings start at 6.
    for (int value = 0; value < 6; ++value) {
        EXPECT_FALSE(TrackManager::IsJunction(static_cast<T>(value)));
        EXPECT_EQ(TrackManager::GetSwitchedType(static_cast<T>(value)), static_cast<T>(value));
    }
}

// Every set of sides, in every order, against the shape it forms.
TEST(ShapeDerivation, EverySetOfSidesInEveryOrder) {
    // A set of three sides is expected to give the first setting, since the sides alone cannot
    // tell the two settings apart.
    auto expected = [](unsigned mask) {
        switch (mask) {  // bits: Left 1, Right 2, Up 4, Down 8
            case 1 | 2:
                return T::HorizontalTrack;
            case 4 | 8:
                return T::VerticalTrack;
            case 4 | 2:
                return T::RotateR_U;
            case 2 | 8:
                return T::RotateR_D;
            case 1 | 8:
                return T::RotateL_D;
            case 4 | 1:
                return T::RotateL_U;
            case 4 | 1 | 2:
                return T::L_R_U_1;
            case 1 | 2 | 8:
                return T::L_R_D_1;
            case 4 | 8 | 1:
                return T::U_D_L_1;
            case 4 | 8 | 2:
                return T::U_D_R_1;
            default:
                return T::VerticalTrack;  // none, one side, all four
        }
    };
    for (unsigned mask = 0; mask < 16; ++mask) {
        std::vector<Direction> exits;
        for (Direction d : kEntries) {
            // Relies on each Direction value being its own bit: mask 5 gives Left and Up, for
            // which RotateL_U is expected.
            if (mask & static_cast<unsigned>(d)) exits.push_back(d);
        }
        // next_permutation visits every order only when it starts from the sorted one.
        std::sort(exits.begin(), exits.end());
        // The body runs before the first permutation step, so the empty set is checked once too.
        // All four sides give 24 orders.
        do {
            EXPECT_EQ(TrackManager::GetTrackTypeByExits(exits), expected(mask))
                << testing::PrintToString(exits);
        } while (std::next_permutation(exits.begin(), exits.end()));
    }
}

TEST(ShapeDerivation, RoundTripGivesTheFirstSettingOfAJunction) {
    for (int value = 0; value < kTrackTypeCount; ++value) {
        const auto type = static_cast<T>(value);
        // From 6 on, even values are first settings and odd ones second settings, so 7 comes back
        // as 6. The lower bound keeps 1, 3 and 5 out, which are shapes of their own.
        const bool secondSetting = value >= 6 && value % 2 == 1;
        EXPECT_EQ(TrackManager::GetTrackTypeByExits(TrackManager::InitExits(type)),
                  secondSetting ? static_cast<T>(value - 1) : type)
            << value;
    }
}

}  // namespace
}  // namespace quillo
