#include "gameplay/view/models/TrackGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "gameplay/core/DirectionUtility.h"
#include "gameplay/core/TrackManager.h"

namespace quillo::models {
namespace {

constexpr float kRadius = 0.5f;

bool Opposite(Direction a, Direction b) {
    return SideVector(a) + SideVector(b) == glm::vec2(0.0f) && SideVector(a) != glm::vec2(0.0f);
}

glm::vec2 Corner(const Route& r) {
    return 0.5f * (SideVector(r.from) + SideVector(r.to));
}

// Start angle and signed sweep of the arc of a curve route about its corner.
void ArcAngles(const Route& r, float& start, float& sweep) {
    const glm::vec2 c = Corner(r);
    const glm::vec2 a = EdgePoint(r.from) - c, b = EdgePoint(r.to) - c;
    start = std::atan2(a.y, a.x);
    const float cross = a.x * b.y - a.y * b.x;
    sweep = cross >= 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
}

}  // namespace

glm::vec2 SideVector(Direction side) {
    return glm::vec2(DirectionUtility::GetVector(side));
}

glm::vec2 EdgePoint(Direction side) {
    return 0.5f * SideVector(side);
}

bool Route::IsStraight() const {
    return Opposite(from, to);
}

float Route::Length() const {
    return IsStraight() ? 1.0f : glm::half_pi<float>() * kRadius;
}

glm::vec2 Route::PositionAt(float t) const {
    if (IsStraight()) return glm::mix(EdgePoint(from), EdgePoint(to), t);
    float start = 0.0f, sweep = 0.0f;
    ArcAngles(*this, start, sweep);
    const float a = start + sweep * t;
    return Corner(*this) + kRadius * glm::vec2(std::cos(a), std::sin(a));
}

glm::vec2 Route::TangentAt(float t) const {
    if (IsStraight()) return glm::normalize(EdgePoint(to) - EdgePoint(from));
    float start = 0.0f, sweep = 0.0f;
    ArcAngles(*this, start, sweep);
    const float a = start + sweep * t;
    const glm::vec2 d(-std::sin(a), std::cos(a));
    return sweep > 0.0f ? d : -d;
}

std::vector<glm::vec2> Route::Sample(float offset, int segments) const {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 tangent = TangentAt(t);
        out.push_back(PositionAt(t) + offset * glm::vec2(-tangent.y, tangent.x));
    }
    return out;
}

std::vector<glm::vec3> CurveControlPoints(Direction from, Direction to) {
    const Route route{from, to};
    const glm::vec2 a = EdgePoint(from), b = EdgePoint(to);
    if (route.IsStraight()) return {glm::vec3(a, 0.0f), glm::vec3(b, 0.0f)};
    return {glm::vec3(a, 0.0f), glm::vec3(route.PositionAt(0.5f), 0.0f), glm::vec3(b, 0.0f)};
}

Direction CommonSide(TrackType type) {
    if (!TrackManager::IsJunction(type)) return Direction::None;
    // Every entry that is not the branch entry leaves through the common side; the branch entry is
    // the common side itself, so any side that does not route to itself answers.
    for (Direction side : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        const Direction out = TrackManager::GetExitDirection(type, side);
        if (out != side && TrackManager::GetExitDirection(type, out) != side) return out;
    }
    return TrackManager::GetExitDirection(type, Direction::None);
}

std::vector<Route> TrackRoutes(TrackType type) {
    const std::vector<Direction> exits = TrackManager::InitExits(type);
    if (exits.size() == 2) return {Route{exits[0], exits[1]}};
    if (exits.size() != 3) return {};
    const Direction common = CommonSide(type);
    // The branch ends at the exit whose opposite side is not an exit.
    Direction branchEnd = Direction::None;
    for (Direction e : exits) {
        bool hasOpposite = false;
        for (Direction f : exits)
            hasOpposite = hasOpposite || Opposite(e, f);
        if (!hasOpposite) branchEnd = e;
    }
    std::vector<Direction> through;
    for (Direction e : exits)
        if (e != branchEnd) through.push_back(e);
    // The through line runs toward the common side, the branch from its far end to the common side.
    const Direction throughStart = through[0] == common ? through[1] : through[0];
    return {Route{throughStart, common}, Route{branchEnd, common}};
}

glm::vec2 MarkSpot(TrackType type) {
    const std::vector<Direction> exits = TrackManager::InitExits(type);
    glm::vec2 sum(0.0f);
    for (Direction e : exits)
        sum += SideVector(e);
    if (exits.size() == 3) return -0.37f * sum;       // beside the missing side
    if (glm::length(sum) > 0.0f) return -0.3f * sum;  // the corner away from a curve
    const glm::vec2 along = SideVector(exits.empty() ? Direction::Up : exits[0]);
    return 0.36f * glm::vec2(along.y, -along.x);  // beside a straight
}

}  // namespace quillo::models
