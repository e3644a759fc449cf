/*
 * Works out a car's step onto the next piece: which piece it is, which way the car heads once on
 * it, and by which side its body comes in. The last two take the piece being left as well as the
 * one entered, because a tunnel on either end changes the rule.
 */
#include "gameplay/motion/TrainBoxManager.h"

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

bool TrainBoxManager::IsTunnel(const NodeTrack* piece) {
    return piece != nullptr && piece->FunctionType == TrackFunctionType::Tunnel;
}

NodeTrack* TrainBoxManager::GetNextTrack(const Level& level, Vec2i cell, Direction d) {
    const NodeTrack* here = level.GetTrackNodeByIndex(cell);
    // TunnelDirection points out of the mouth, so the hole lies ahead when the heading is its
    // opposite. With the mouth facing +x, a car travelling -x goes in, while one travelling +x
    // takes the neighbour lookup below.
    if (IsTunnel(here) && here->TunnelDirection == DirectionManager::GetNegativeDirection(d)) {
        // Into the hole: out of the partner tunnel.
        for (const auto& node : level.Nodes()) {
            auto* other = dynamic_cast<NodeTrack*>(node.get());
            if (other != nullptr && other != here && IsTunnel(other) &&
                other->TrackColor == here->TrackColor && other->Index != here->Index)
                return other;
        }
        return nullptr;
    }
    // Computed in 64 bits so a cell at the edge of the integer range cannot wrap onto the board.
    const Vec2i step = DirectionUtility::GetVector(d);
    const std::int64_t nx = static_cast<std::int64_t>(cell.x) + step.x;
    const std::int64_t ny = static_cast<std::int64_t>(cell.y) + step.y;
    // The map size is exclusive: on a board 5 wide, x = 4 is the last column and a step to x = 5
    // gives nullptr.
    if (nx < 0 || ny < 0 || nx >= level.MapSize().x || ny >= level.MapSize().y) return nullptr;
    NodeTrack* next = level.GetTrackNodeByIndex(Vec2i{static_cast<int>(nx), static_cast<int>(ny)});
    if (next == nullptr || !next->HasExitDirection(DirectionManager::GetNegativeDirection(d))) return nullptr;
    return next;
}

Direction TrainBoxManager::GetDirectionOnEntering(const NodeTrack* from, const NodeTrack& onto,
                                                  Direction old) {
    // GetExitDirection takes the side of entry, which is the opposite of the travel direction.
    if (!IsTunnel(&onto)) return onto.GetExitDirection(DirectionManager::GetNegativeDirection(old));
    if (IsTunnel(from))
        return onto.GetExitDirection(DirectionManager::GetNegativeDirection(onto.TunnelDirection));
    // From ordinary track the mouth is taken as the side of entry, whatever the old direction was.
    return onto.GetExitDirection(onto.TunnelDirection);
}

Direction TrainBoxManager::GetEntrySide(const NodeTrack* from, const NodeTrack& onto,
                                        Direction carDirection) {
    if (IsTunnel(&onto))
        return IsTunnel(from) ? DirectionManager::GetNegativeDirection(onto.TunnelDirection)
                              : onto.TunnelDirection;
    // The tunnel's mouth alone decides here, not carDirection: a mouth facing +x means the next
    // piece is entered by its -x side.
    if (IsTunnel(from)) return DirectionManager::GetNegativeDirection(from->TunnelDirection);
    return DirectionManager::GetNegativeDirection(carDirection);
}

}  // namespace quillo
