#pragma once
// Where the railway engine stands beside the exit piece, and how car bodies are turned from their
// starting direction: one placement table, read by the board view and the car views.

#include "gameplay/core/Direction.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class NodeTrack;

struct TrainBoxPlacement {
    // The way the engine faces for the piece in the exit cell of a board of mapSize cells: for a
    // HorizontalTrack piece Left when it is in the last column, else Right; for any other shape Up
    // when it is in the last row, else Down.
    static Direction GetRailwayEngineDirection(const NodeTrack& exitPiece, Vec2i mapSize);

    // The rows of the table. Each throws std::out_of_range naming "direction" for a value other than
    // None, Left, Right, Up and Down.
    // Offset of the engine from the exit cell's local position.
    static Vec3 GetRailwayEnginePositionOffsetByDirection(Direction direction);
    // Local Euler angles (degrees) of the engine.
    static Vec3 GetRailwayEngineRotationByDirection(Direction direction);
    // Local Euler angles (degrees) a car body gets from its starting direction.
    static Vec3 GetRotationByDirection(Direction direction);
};

}  // namespace quillo
