/*
 * Turns a direction into a position offset and two sets of Euler angles, and picks that direction
 * from the exit cell. The three lookups all read a single row through RowOf, so a change to a row
 * keeps the engine and car values for that direction side by side.
 */
#include "gameplay/view/TrainBoxPlacement.h"

#include <stdexcept>

#include "gameplay/core/NodeTrack.h"

namespace quillo {
namespace {

struct Row {
    Vec3 offset;
    Vec3 engineRotation;
    Vec3 carRotation;
};

// None has a zero offset and shares its car rotation with Up.
Row RowOf(Direction direction) {
    constexpr Row kNone{{0, 0, 0}, {-90, 0, 0}, {-90, 0, 0}};
    constexpr Row kLeft{{-1.1f, 0, 0}, {0, 0, 90}, {0, -90, 90}};
    constexpr Row kRight{{1.1f, 0, 0}, {0, 0, -90}, {0, 90, -90}};
    constexpr Row kUp{{0, 1.1f, 0}, {0, 0, 0}, {-90, 0, 0}};
    constexpr Row kDown{{0, -1.1f, 0}, {-180, -180, 0}, {90, -90, 90}};
    switch (direction) {
        case Direction::None:
            return kNone;
        case Direction::Left:
            return kLeft;
        case Direction::Right:
            return kRight;
        case Direction::Up:
            return kUp;
        case Direction::Down:
            return kDown;
    }
    // Each enumerator returns above, so only a value cast from some other integer gets here.
    throw std::out_of_range("direction");
}

}  // namespace

Direction TrainBoxPlacement::GetRailwayEngineDirection(const NodeTrack& exitPiece, Vec2i mapSize) {
    // The shape picks the axis and one coordinate picks the side: with mapSize.x of 6, a
    // horizontal piece at x = 5 gives Left and x = 0 to 4 gives Right.
    if (exitPiece.TrackType == TrackType::HorizontalTrack)
        return exitPiece.Index.x == mapSize.x - 1 ? Direction::Left : Direction::Right;
    return exitPiece.Index.y == mapSize.y - 1 ? Direction::Up : Direction::Down;
}

Vec3 TrainBoxPlacement::GetRailwayEnginePositionOffsetByDirection(Direction direction) {
    return RowOf(direction).offset;
}

Vec3 TrainBoxPlacement::GetRailwayEngineRotationByDirection(Direction direction) {
    return RowOf(direction).engineRotation;
}

Vec3 TrainBoxPlacement::GetRotationByDirection(Direction direction) {
    return RowOf(direction).carRotation;
}

}  // namespace quillo
