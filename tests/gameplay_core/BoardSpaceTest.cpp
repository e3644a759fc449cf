/*
 * Pins the conversion between cell indices and local points: a cell's position is its index minus
 * half the board size, and the way back adds that half and rounds to a whole cell. The rounding is
 * tested first by itself, because points halfway between two cells depend on it. The conversions
 * then run on an even and an odd board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/core/BoardSpace.h"

namespace quillo {
namespace {

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
    struct Row {
        double value;
        std::int32_t rounded;
    };
    // Values beyond the 32-bit range end at its limits and NaN gives the minimum, where a plain
    // cast would be undefined behaviour.
    const Row rows[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49, 0},
        {0.51, 1},
        {-0.51, -1},
        {3.0, 3},
        {-3.0, -3},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RoundHalfToEven(row.value), row.rounded) << row.value;
}

TEST(BoardSpace, CentreIsHalfTheSizeInFloatingPoint) {
    // Integer division would give 2 for a width of 5 and shift every cell by half.
    EXPECT_EQ(BoardSpace::ForMap(5, 4).CentreIndex, Vec2(2.5f, 2.0f));
    EXPECT_EQ(BoardSpace::ForMap(4, 4).CentreIndex, Vec2(2.0f, 2.0f));
}

TEST(BoardSpace, CellsAndLocalPointsOnAFourByFourBoard) {
    const BoardSpace space = BoardSpace::ForMap(4, 4);
    EXPECT_EQ(space.GetPositionLocal(Vec2i{0, 0}), Vec3(-2.0f, -2.0f, 0.0f));
    EXPECT_EQ(space.GetPositionLocal(Vec2i{3, 1}), Vec3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(space.GetIndexLocal(Vec2{-1.5f, -2.0f}), Vec2i(0, 0));  // 0.5 rounds to 0
    EXPECT_EQ(space.GetIndexLocal(Vec2{-0.5f, -2.0f}), Vec2i(2, 0));  // 1.5 rounds to 2
    // The result is not clamped: 1.6 + 2 = 3.6 rounds to row 4, one past the last row.
    EXPECT_EQ(space.GetIndexLocal(Vec2{-1.4f, 1.6f}), Vec2i(1, 4));
    EXPECT_EQ(space.GetIndexLocal(Vec2{-2.6f, -2.6f}), Vec2i(-1, -1));  // off the board
}

TEST(BoardSpace, EveryCellOfAnOddBoardMapsBackToItself) {
    const BoardSpace space = BoardSpace::ForMap(5, 7);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 7; ++y) {
            const Vec3 local = space.GetPositionLocal(Vec2i{x, y});
            EXPECT_EQ(space.GetIndexLocal(Vec2{local.x, local.y}), Vec2i(x, y));
            EXPECT_EQ(space.GetIndexLocal(Vec2{local.x + 0.45f, local.y - 0.45f}), Vec2i(x, y));
        }
    }
}

}  // namespace
}  // namespace quillo
