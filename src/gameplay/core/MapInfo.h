#pragma once
// The records of a level map file: one key per field, in file order. Parsing lives elsewhere; these are
// plain values that readers fill and editors write back.

#include <cstdint>
#include <vector>

#include "gameplay/core/Direction.h"
#include "gameplay/core/ObstacleType.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

// One train car.
struct TrainsInMap {
    Vec2i Position{0, 0};
    quillo::Direction Direction = quillo::Direction::None;  // the way the car faces and starts to travel
    std::int32_t Index = 0;                                 // place in the train; only the order matters

    bool operator==(const TrainsInMap&) const = default;
};

// One stone.
struct ObstaclesInMap {
    Vec2i Position{0, 0};
    quillo::ObstacleType ObstacleType = quillo::ObstacleType::Stone;

    bool operator==(const ObstaclesInMap&) const = default;
};

// One piece placed by the level designer.
struct TracksInMap {
    Vec2i Position{0, 0};
    quillo::TrackType TrackType = quillo::TrackType::HorizontalTrack;
    TrackFunctionType FunctionType = TrackFunctionType::Normal;
    quillo::Direction TunnelDirection =
        quillo::Direction::None;  // a tunnel's mouth: the side facing the board
    quillo::TrackColor TrackColor = quillo::TrackColor::Color_1;  // NotFixed: an ordinary, unlocked piece
    bool IsRailingOpen = false;

    bool operator==(const TracksInMap&) const = default;
};

// A level map: the board size, the exit cell and everything placed on the board.
struct MapInfo {
    std::int32_t MapX = 0;  // columns
    std::int32_t MapY = 0;  // rows
    std::int32_t ExitX = 0;
    std::int32_t ExitY = 0;
    std::vector<quillo::TrainsInMap> TrainsInMap;
    std::vector<quillo::ObstaclesInMap> ObstaclesInMap;
    std::vector<quillo::TracksInMap> TracksInMap;

    // Resets the record in place: sizes and exit to 0, every list emptied.
    void ClearInfo() {
        MapX = MapY = ExitX = ExitY = 0;
        TrainsInMap.clear();
        ObstaclesInMap.clear();
        TracksInMap.clear();
    }

    bool operator==(const MapInfo&) const = default;
};

}  // namespace quillo
