/*
 * Finds the piece after a given cell and heading by settling first whether the heading leads into
 * a tunnel, and looking at the neighbouring cell only when it does not.
 */
#include "gameplay/motion/TrackAhead.h"

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

bool IsTunnel(const NodeTrack* piece) {
    return piece != nullptr && piece->FunctionType == TrackFunctionType::Tunnel;
}

routing::RoutedPiece RouteOf(const NodeTrack& piece) {
    return {piece.TrackType, IsTunnel(&piece), piece.TunnelDirection};
}

std::optional<routing::RoutedPiece> RouteOf(const NodeTrack* piece) {
    if (piece == nullptr) return std::nullopt;
    return RouteOf(*piece);
}

NodeTrack* NextTrack(const Level& level, Vec2i cell, Direction d) {
    const NodeTrack* here = level.GetTrackNodeByIndex(cell);
    if (here != nullptr && routing::HeadsIntoTunnel(RouteOf(*here), d)) {
        // Into the hole: out of the partner tunnel.
        for (const auto& node : level.Nodes()) {
            auto* other = dynamic_cast<NodeTrack*>(node.get());
            if (other != nullptr && other != here && IsTunnel(other) &&
                other->TrackColor == here->TrackColor && other->Index != here->Index)
                return other;
        }
        // A tunnel without a partner ends the way; the cell behind the hole is not tried.
        return nullptr;
    }
    const std::optional<Vec2i> ahead = routing::StepOnBoard(cell, d, level.MapSize());
    if (!ahead) return nullptr;
    NodeTrack* next = level.GetTrackNodeByIndex(*ahead);
    // Lying next door is not enough: a straight piece across the car's way has no exit back to it
    // and counts as no track.
    if (next == nullptr || !next->HasExitDirection(routing::Opposite(d))) return nullptr;
    return next;
}

}  // namespace quillo
