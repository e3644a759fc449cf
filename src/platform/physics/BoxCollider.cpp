#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/SceneObject.h"
#include "platform/physics/ContactWorld.h"

namespace quillo::platform {
namespace {

// Overlaps thinner than this (in world units) are edges that meet, not contacts.
constexpr float kTouchTolerance = 1e-5f;

glm::vec2 Perpendicular(const glm::vec2& v) {
    return {-v.y, v.x};
}

float Reach(const std::array<glm::vec2, 3>& halfEdges, const glm::vec2& axis) {
    return std::abs(glm::dot(halfEdges[0], axis)) + std::abs(glm::dot(halfEdges[1], axis)) +
           std::abs(glm::dot(halfEdges[2], axis));
}

}  // namespace

void BoxCollider::Awake() {
    _serial = ContactWorld::Of(runtime()).Add(this);
}

void BoxCollider::OnDestroy() {
    if (ContactWorld* world = ContactWorld::Find(runtime())) world->Remove(this);
}

BoxCollider::Footprint BoxCollider::ComputeFootprint() const {
    const glm::mat4 m = sceneObject().LocalToWorld();
    Footprint f;
    f.centre = glm::vec2(m * glm::vec4(_center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 edge = glm::vec2(m[i]) * (0.5f * std::abs(_size[i]));
        f.halfEdges[static_cast<size_t>(i)] = edge;
        f.halfExtent += glm::abs(edge);
    }
    return f;
}

bool BoxCollider::Footprint::Overlaps(const Footprint& other) const {
    const glm::vec2 d = other.centre - centre;
    // The enclosing rectangles first: most pairs part here.
    if (std::abs(d.x) >= halfExtent.x + other.halfExtent.x - kTouchTolerance) return false;
    if (std::abs(d.y) >= halfExtent.y + other.halfExtent.y - kTouchTolerance) return false;
    // A flattened box is a convex shape whose sides run along its half-edges, so the normals of the
    // half-edges of both are the only axes that can separate them.
    auto separates = [&](const glm::vec2& edge) {
        const float len = glm::length(edge);
        if (len < 1e-9f) return false;
        const glm::vec2 axis = Perpendicular(edge) / len;
        return std::abs(glm::dot(d, axis)) >=
               Reach(halfEdges, axis) + Reach(other.halfEdges, axis) - kTouchTolerance;
    };
    for (const auto& e : halfEdges)
        if (separates(e)) return false;
    for (const auto& e : other.halfEdges)
        if (separates(e)) return false;
    return true;
}

bool BoxCollider::Overlaps(const BoxCollider& other) const {
    return ComputeFootprint().Overlaps(other.ComputeFootprint());
}

}  // namespace quillo::platform
