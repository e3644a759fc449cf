#pragma once
// Where a car runs next: the next-piece lookup and the direction and curve rules for entering a piece.
// Pure functions over the board model; nothing here changes state. Where bodies and the engine stand
// is TrainBoxPlacement's.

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
};

}  // namespace quillo
