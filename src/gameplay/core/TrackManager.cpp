#include "gameplay/core/TrackManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

namespace {

using D = Direction;

// One row per shape, indexed by the shape's value. For a junction, `branchEntry` is the one entry side
// that takes the branch (to `branchExit`); every other entry runs to the common side.
struct ShapeRow {
    std::array<Direction, 3> exits;
    int exitCount;
    Direction branchEntry;
    Direction branchExit;
    Direction commonSide;
    std::string_view model;
};

constexpr std::array<ShapeRow, kTrackTypeCount> kShapes{{
    {{D::Left, D::Right}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/HorizontalTrack"},
    {{D::Up, D::Down}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/VerticalTrack"},
    {{D::Up, D::Right}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/RightAndUpTrack"},
    {{D::Right, D::Down}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/RightAndDownTrack"},
    {{D::Left, D::Down}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/LeftAndDownTrack"},
    {{D::Up, D::Left}, 2, D::None, D::None, D::None, "GameElements/Track/TwoExit/LeftAndUpTrack"},
    {{D::Up, D::Left, D::Right}, 3, D::Left, D::Up, D::Left, "GameElements/Track/ThreeExit/L_R_U_Track_1"},
    {{D::Up, D::Left, D::Right}, 3, D::Right, D::Up, D::Right, "GameElements/Track/ThreeExit/L_R_U_Track_2"},
    {{D::Left, D::Right, D::Down},
     3,
     D::Right,
     D::Down,
     D::Right,
     "GameElements/Track/ThreeExit/L_R_D_Track_1"},
    {{D::Left, D::Right, D::Down},
     3,
     D::Left,
     D::Down,
     D::Left,
     "GameElements/Track/ThreeExit/L_R_D_Track_2"},
    {{D::Up, D::Down, D::Left}, 3, D::Down, D::Left, D::Down, "GameElements/Track/ThreeExit/U_D_L_Track_1"},
    {{D::Up, D::Down, D::Left}, 3, D::Up, D::Left, D::Up, "GameElements/Track/ThreeExit/U_D_L_Track_2"},
    {{D::Up, D::Down, D::Right}, 3, D::Up, D::Right, D::Up, "GameElements/Track/ThreeExit/U_D_R_Track_1"},
    {{D::Up, D::Down, D::Right}, 3, D::Down, D::Right, D::Down, "GameElements/Track/ThreeExit/U_D_R_Track_2"},
}};

const ShapeRow* FindShape(TrackType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= kTrackTypeCount) return nullptr;
    return &kShapes[static_cast<std::size_t>(value)];
}

bool Has(const std::vector<Direction>& exits, Direction d) {
    return std::find(exits.begin(), exits.end(), d) != exits.end();
}

}  // namespace

std::vector<Direction> TrackManager::InitExits(TrackType type) {
    const ShapeRow* row = FindShape(type);
    if (row == nullptr) return {};
    return std::vector<Direction>(row->exits.begin(), row->exits.begin() + row->exitCount);
}

TrackType TrackManager::GetTrackTypeByExits(const std::vector<Direction>& exits) {
    const bool left = Has(exits, D::Left);
    const bool right = Has(exits, D::Right);
    const bool up = Has(exits, D::Up);
    const bool down = Has(exits, D::Down);
    if (exits.size() == 3) {
        if (up && down) return left ? TrackType::U_D_L_1 : TrackType::U_D_R_1;
        if (left && right) return down ? TrackType::L_R_D_1 : TrackType::L_R_U_1;
        return TrackType::VerticalTrack;
    }
    if (exits.size() == 2) {
        if (DirectionManager::IsNegative(exits))
            return down ? TrackType::VerticalTrack : TrackType::HorizontalTrack;
        if (down && right) return TrackType::RotateR_D;
        if (down && left) return TrackType::RotateL_D;
        if (up && left) return TrackType::RotateL_U;
        if (up && right) return TrackType::RotateR_U;
        return TrackType::VerticalTrack;
    }
    return TrackType::VerticalTrack;
}

Direction TrackManager::GetExitDirection(TrackType type, Direction entry) {
    const ShapeRow* row = FindShape(type);
    if (row == nullptr) return D::Down;
    if (row->exitCount == 2) return entry == row->exits[0] ? row->exits[1] : row->exits[0];
    return entry == row->branchEntry ? row->branchExit : row->commonSide;
}

std::string_view TrackManager::GetModelNameByType(TrackType type) {
    const ShapeRow* row = FindShape(type);
    if (row == nullptr) {
        throw std::out_of_range("type: track type " + std::to_string(static_cast<std::int32_t>(type)) +
                                " is outside 0-13");
    }
    return row->model;
}

bool TrackManager::IsJunction(TrackType type) {
    const ShapeRow* row = FindShape(type);
    return row != nullptr && row->exitCount == 3;
}

TrackType TrackManager::GetSwitchedType(TrackType type) {
    if (!IsJunction(type)) return type;
    const auto value = static_cast<std::int32_t>(type);
    return static_cast<TrackType>(value % 2 == 1 ? value - 1 : value + 1);
}

NodeTrack* TrackManager::GetTrackNodeByIndex(Vec2i index) const {
    return _level == nullptr ? nullptr : _level->GetTrackNodeByIndex(index);
}

}  // namespace quillo
