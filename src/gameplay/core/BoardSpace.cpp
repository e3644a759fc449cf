/*
 * Converts between cells, local positions and screen positions. A screen point follows the camera
 * ray to the board plane, moves into the element root's space and is rounded to a cell; ScreenOf
 * goes the other way with the same root and spacing. A change to one direction needs the matching
 * change in the other.
 */
#include "gameplay/core/BoardSpace.h"

#include <cmath>
#include <limits>

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"

namespace quillo {

std::int32_t RoundHalfToEven(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // The range is checked before the cast, because converting a double that does not fit is
    // undefined behaviour.
    if (std::isnan(value) || value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    const double below = std::floor(value);
    const double fraction = value - below;
    double result = below;
    if (fraction > 0.5) {
        result = below + 1.0;
    } else if (fraction == 0.5) {
        // For 2.5 the floor 2 is even and stays; for -2.5 the floor -3 is odd, so the result is
        // -2.
        result = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return static_cast<std::int32_t>(result);
}

BoardSpace BoardSpace::ForMap(std::int32_t mapX, std::int32_t mapY) {
    BoardSpace space;
    space.CentreIndex = Vec2{static_cast<float>(mapX) / 2.0f, static_cast<float>(mapY) / 2.0f};
    return space;
}

// On a 5 x 4 board with unit cells, cell (0, 0) lies at (-2.5, -2).
Vec3 BoardSpace::GetPositionLocal(Vec2 cell) const {
    return Vec3{(cell.x - CentreIndex.x) * NodeSize.x, (cell.y - CentreIndex.y) * NodeSize.y, 0.0f};
}

Vec2i BoardSpace::GetIndexLocal(Vec2 local) const {
    const double x = static_cast<double>(local.x) / NodeSize.x + CentreIndex.x;
    const double y = static_cast<double>(local.y) / NodeSize.y + CentreIndex.y;
    return Vec2i{RoundHalfToEven(x), RoundHalfToEven(y)};
}

std::optional<Vec2> BoardScreen::PlaneHit(glm::vec2 screen, float maxDistance) const {
    if (camera == nullptr || plane == nullptr) return std::nullopt;
    const platform::Ray ray = camera->ScreenPointToRay(screen, viewport);
    const std::optional<float> distance = platform::IntersectPlane(ray, plane->position(), plane->forward());
    if (!distance || *distance > maxDistance) return std::nullopt;
    const glm::vec3 hit = ray.At(*distance);
    return Vec2(hit.x, hit.y);
}

std::optional<Vec2i> BoardScreen::CellAt(glm::vec2 screen) const {
    const std::optional<Vec2> hit = PlaneHit(screen);
    if (!hit) return std::nullopt;
    // The depth of the hit is dropped and z = 0 used instead.
    const Vec3 world(*hit, 0.0f);
    const Vec3 local = elementRoot != nullptr ? elementRoot->InverseTransformPoint(world) : world;
    return space.GetIndexLocal(Vec2(local));
}

glm::vec2 BoardScreen::ScreenOf(Vec2i cell) const {
    if (camera == nullptr) return {0.0f, 0.0f};
    const Vec3 local = space.GetPositionLocal(cell);
    const Vec3 world = elementRoot != nullptr ? elementRoot->TransformPoint(local) : local;
    const glm::vec3 point = camera->WorldToScreenPoint(world, viewport);
    return {point.x, point.y};
}

}  // namespace quillo
