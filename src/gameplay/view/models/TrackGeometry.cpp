/*
 * Turns the sides of a cell into the lines that rails and curves follow. A Route is only a pair of
 * sides: each query works out anew whether it is a straight or an arc, so there is no stored state
 * and no order of calls. Sample builds on PositionAt and TangentAt, which take an arc's start
 * angle and sweep from one helper, so place and direction agree. TrackRoutes and MarkSpot choose
 * by the number of exits.
 */
#include "gameplay/view/models/TrackGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "gameplay/core/Routing.h"

namespace quillo::models {
namespace {

constexpr float kRadius = 0.5f;

glm::vec2 Corner(const Route& r) {
    return 0.5f * (SideVector(r.from) + SideVector(r.to));
}

// Start angle and signed sweep of the arc of a curve route about its corner.
void ArcAngles(const Route& r, float& start, float& sweep) {
    // For side vectors (-1, 0) and (0, 1) the corner is (-0.5, 0.5), a is (0, -0.5) and b is (0.5,
    // 0). The arc starts at -90 degrees, and cross = 0.25 makes the sweep +90.
    const glm::vec2 c = Corner(r);
    const glm::vec2 a = EdgePoint(r.from) - c, b = EdgePoint(r.to) - c;
    start = std::atan2(a.y, a.x);
    const float cross = a.x * b.y - a.y * b.x;
    sweep = cross >= 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
}

}  // namespace

glm::vec2 SideVector(Direction side) {
    return glm::vec2(routing::Step(side));
}

glm::vec2 EdgePoint(Direction side) {
    return 0.5f * SideVector(side);
}

bool Route::IsStraight() const {
    return routing::IsSide(from) && to == routing::Opposite(from);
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
    // (-sin, cos) points toward growing angles, so a clockwise arc needs it reversed.
    return sweep > 0.0f ? d : -d;
}

// segments must be at least 1, since it is a divisor.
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

std::vector<Route> TrackRoutes(TrackType type) {
    const std::span<const Direction> exits = routing::Exits(type);
    if (exits.size() == 2) return {Route{exits[0], exits[1]}};
    if (exits.size() != 3) return {};
    // The through line runs toward the common side from its far end, the branch from its own end.
    const Direction common = routing::CommonSide(type);
    return {Route{routing::Opposite(common), common}, Route{routing::BranchSide(type), common}};
}

glm::vec2 MarkSpot(TrackType type) {
    const std::span<const Direction> exits = routing::Exits(type);
    // Opposite exits cancel: (-1, 0), (1, 0) and (0, 1) leave (0, 1), so the spot is (0, -0.37). A
    // straight leaves zero and needs its own case.
    glm::vec2 sum(0.0f);
    for (Direction e : exits)
        sum += SideVector(e);
    if (exits.size() == 3) return -0.37f * sum;       // beside the missing side
    if (glm::length(sum) > 0.0f) return -0.3f * sum;  // the corner away from a curve
    const glm::vec2 along = SideVector(exits.empty() ? Direction::Up : exits[0]);
    return 0.36f * glm::vec2(along.y, -along.x);  // beside a straight
}

}  // namespace quillo::models
