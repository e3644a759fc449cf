#pragma once
// Cell <-> local position on a board drawn with one cell per unit around its centre index. The same
// formulas serve the scenery grid with its own centre. BoardScreen adds the camera: screen position
// <-> cell, the one mapping that the board input and autoplay share.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "gameplay/core/Vectors.h"

namespace quillo::platform {
class Camera;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

// Rounds to the nearest integer, halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Values beyond the 32-bit range, and NaN, give the nearest end of the range (NaN: the lowest), which
// lies off every board.
std::int32_t RoundHalfToEven(double value);

struct BoardSpace {
    Vec2 CentreIndex{0.0f, 0.0f};
    Vec2 NodeSize{1.0f, 1.0f};

    // The space of a board (or scenery grid) of mapX x mapY cells: centre (mapX / 2, mapY / 2) in
    // floating point, so a 5 x 4 board has centre (2.5, 2.0).
    static BoardSpace ForMap(std::int32_t mapX, std::int32_t mapY);

    // Local position of a cell: ((x - cx) * w, (y - cy) * h, 0).
    Vec3 GetPositionLocal(Vec2 cell) const;
    Vec3 GetPositionLocal(Vec2i cell) const { return GetPositionLocal(Vec2{cell}); }

    // The cell under a local point: (round(lx / w + cx), round(ly / h + cy)), halves to even.
    Vec2i GetIndexLocal(Vec2 local) const;
};

// The board as the camera sees it. Cells are laid out by `space` in the local space of `elementRoot`
// (the world's without one); the player touches the plane of `plane` (the control-area root).
struct BoardScreen {
    // How far along the camera ray the board plane may lie.
    static constexpr float kMaxRayDistance = 50.0f;

    const platform::Camera* camera = nullptr;
    glm::vec2 viewport{0.0f, 0.0f};
    const platform::SceneObject* plane = nullptr;
    const platform::SceneObject* elementRoot = nullptr;
    BoardSpace space;

    // Where the camera ray through a screen position (pixels, y down) meets the board plane within
    // maxDistance, as a world point (x, y); nothing without a camera or plane, or when the ray misses.
    std::optional<Vec2> PlaneHit(glm::vec2 screen, float maxDistance = kMaxRayDistance) const;
    // The cell under a screen position: the plane hit, taken into the element root's space at z = 0.
    std::optional<Vec2i> CellAt(glm::vec2 screen) const;
    // The screen position of a cell's centre; CellAt of it gives the cell back. (0, 0) without a camera.
    glm::vec2 ScreenOf(Vec2i cell) const;
};

}  // namespace quillo
