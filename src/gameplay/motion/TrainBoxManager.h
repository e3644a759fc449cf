#pragma once
// Where a car runs next (the next-piece lookup, the direction and curve rules for entering a piece) and
// where the cars and the engine stand (the placement tables). Pure functions over the board model and
// small tables; nothing here changes state.

// The three tables throw std::out_of_range naming "direction" for a value that is not None or a side.

#include "gameplay/core/Direction.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;
class NodeTrack;

class TrainBoxManager {
public:
    // The piece a car in `cell`, travelling `d`, runs onto next, or nullptr. A car heading into the hole
    // of a tunnel (away from its mouth) comes out of the first other tunnel of the same colour in
    // Level.Nodes; otherwise it is the neighbouring piece when that piece has an exit pointing back at
    // the car. Railings are not looked at.
    static NodeTrack* GetNextTrack(const Level& level, Vec2i cell, Direction d);

    // The car's direction once it has moved from a cell holding `from` (null for none) onto `onto`,
    // having travelled `old`: out of a paired tunnel towards its mouth, into a tunnel's mouth towards its
    // hole, otherwise along the routing of the piece.
    static Direction GetDirectionOnEntering(const NodeTrack* from, const NodeTrack& onto, Direction old);

    // The side through which a car's body enters the model of `onto` (the name of the curve it runs
    // on there), coming from a cell holding `from` with the direction `carDirection`.
    static Direction GetEntrySide(const NodeTrack* from, const NodeTrack& onto, Direction carDirection);

    // Whether the piece is there and is a tunnel.
    static bool IsTunnel(const NodeTrack* piece);

    // --- placement tables (Euler angles in degrees), as the board view places the engine ---
    // The local rotation a car body gets from its starting direction.
    static Vec3 GetRotationByDirection(Direction direction);
    // Where the engine stands relative to the exit cell, and how it is turned, for the engine direction.
    static Vec3 GetRailwayEnginePositionOffsetByDirection(Direction direction);
    static Vec3 GetRailwayEngineRotationByDirection(Direction direction);
    // The engine direction of an exit piece on a board of mapSize cells: for a horizontal straight Left
    // in the last column and Right elsewhere; for every other shape Up in the last row and Down
    // elsewhere. The one-argument form reads the size of the piece's level (none: Right or Down).
    static Direction GetRailwayEngineDirection(const NodeTrack& exitPiece, Vec2i mapSize);
    static Direction GetRailwayEngineDirection(const NodeTrack& exitPiece);
};

}  // namespace quillo
