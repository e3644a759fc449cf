#pragma once
// The board lookups of a car's way ahead: the piece it runs onto next, and what the routing rules of
// Routing.h need to know of a piece. Nothing here changes state. Where bodies and the engine stand is
// TrainBoxPlacement's.

#include <optional>

#include "gameplay/core/Direction.h"
#include "gameplay/core/Routing.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;
class NodeTrack;

// The piece a car in `cell`, travelling `d`, runs onto next, or nullptr. A car heading into the hole of
// a tunnel (away from its mouth) comes out of the first other tunnel of the same colour in
// Level.Nodes; otherwise it is the neighbouring piece when that piece has an exit pointing back at the
// car. Railings are not looked at.
NodeTrack* NextTrack(const Level& level, Vec2i cell, Direction d);

// Whether the piece is there and is a tunnel.
bool IsTunnel(const NodeTrack* piece);

// The routing facts of a piece: its shape and tunnel mouth; nothing for no piece.
routing::RoutedPiece RouteOf(const NodeTrack& piece);
std::optional<routing::RoutedPiece> RouteOf(const NodeTrack* piece);

}  // namespace quillo
