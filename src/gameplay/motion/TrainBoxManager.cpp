#include "gameplay/motion/TrainBoxManager.h"

#include <stdexcept>
#include <string>

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

bool TrainBoxManager::IsTunnel(const NodeTrack* piece) {
    return piece != nullptr && piece->FunctionType == TrackFunctionType::Tunnel;
}

NodeTrack* TrainBoxManager::GetNextTrack(const Level& level, Vec2i cell, Direction d) {
    const NodeTrack* here = level.GetTrackNodeByIndex(cell);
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
    if (nx < 0 || ny < 0 || nx >= level.MapSize().x || ny >= level.MapSize().y) return nullptr;
    NodeTrack* next = level.GetTrackNodeByIndex(Vec2i{static_cast<int>(nx), static_cast<int>(ny)});
    if (next == nullptr || !next->HasExitDirection(DirectionManager::GetNegativeDirection(d))) return nullptr;
    return next;
}

Direction TrainBoxManager::GetDirectionOnEntering(const NodeTrack* from, const NodeTrack& onto,
                                                  Direction old) {
    if (!IsTunnel(&onto)) return onto.GetExitDirection(DirectionManager::GetNegativeDirection(old));
    if (IsTunnel(from))
        return onto.GetExitDirection(DirectionManager::GetNegativeDirection(onto.TunnelDirection));
    return onto.GetExitDirection(onto.TunnelDirection);
}

Direction TrainBoxManager::GetEntrySide(const NodeTrack* from, const NodeTrack& onto,
                                        Direction carDirection) {
    if (IsTunnel(&onto))
        return IsTunnel(from) ? DirectionManager::GetNegativeDirection(onto.TunnelDirection)
                              : onto.TunnelDirection;
    if (IsTunnel(from)) return DirectionManager::GetNegativeDirection(from->TunnelDirection);
    return DirectionManager::GetNegativeDirection(carDirection);
}

namespace {

struct Placement {
    Vec3 carRotation;
    Vec3 engineOffset;
    Vec3 engineRotation;
};

const Placement& PlacementOf(Direction direction) {
    static constexpr Placement kNone{{-90, 0, 0}, {0, 0, 0}, {-90, 0, 0}};
    static constexpr Placement kLeft{{0, -90, 90}, {-1.1f, 0, 0}, {0, 0, 90}};
    static constexpr Placement kRight{{0, 90, -90}, {1.1f, 0, 0}, {0, 0, -90}};
    static constexpr Placement kUp{{-90, 0, 0}, {0, 1.1f, 0}, {0, 0, 0}};
    static constexpr Placement kDown{{90, -90, 90}, {0, -1.1f, 0}, {-180, -180, 0}};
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
    throw std::out_of_range("direction: " + std::to_string(static_cast<int>(direction)) +
                            " is not a direction");
}

}  // namespace

Vec3 TrainBoxManager::GetRotationByDirection(Direction direction) {
    return PlacementOf(direction).carRotation;
}

Vec3 TrainBoxManager::GetRailwayEnginePositionOffsetByDirection(Direction direction) {
    return PlacementOf(direction).engineOffset;
}

Vec3 TrainBoxManager::GetRailwayEngineRotationByDirection(Direction direction) {
    return PlacementOf(direction).engineRotation;
}

Direction TrainBoxManager::GetRailwayEngineDirection(const NodeTrack& exitPiece, Vec2i mapSize) {
    if (exitPiece.TrackType == TrackType::HorizontalTrack)
        return exitPiece.Index.x == mapSize.x - 1 ? Direction::Left : Direction::Right;
    return exitPiece.Index.y == mapSize.y - 1 ? Direction::Up : Direction::Down;
}

Direction TrainBoxManager::GetRailwayEngineDirection(const NodeTrack& exitPiece) {
    const Level* level = exitPiece.GetLevel();
    // Without a board no row or column is the last one.
    const Vec2i size = level != nullptr ? level->MapSize() : Vec2i{-1, -1};
    return GetRailwayEngineDirection(exitPiece, size);
}

}  // namespace quillo
