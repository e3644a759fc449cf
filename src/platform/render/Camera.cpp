/*
 * Turns world points into pixels and pixels into world rays. WorldToScreenPoint chains the view
 * and projection matrices; ScreenPointToRay goes back without inverting them, from the field of
 * view and aspect alone. Both ways must keep the same aspect, half-angle and y flip, or a picked
 * pixel misses what is drawn there.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

std::optional<float> IntersectPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal) {
    const float denom = glm::dot(normal, ray.direction);
    // Nearly parallel counts as no hit, even with the origin in the plane; dividing would give a
    // huge or undefined distance.
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    const float d = glm::dot(point - ray.origin, normal) / denom;
    if (d < 0.0f) return std::nullopt;
    return d;
}

glm::mat4 Camera::ViewMatrix() const {
    const SceneObject& o = sceneObject();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(const glm::vec2& viewport) const {
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& viewport) const {
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    const float ndcX = viewport.x > 0.0f ? 2.0f * screen.x / viewport.x - 1.0f : 0.0f;
    // Pixel y grows downwards, this one upwards: at height 600, y = 0 gives 1 and y = 600 gives
    // -1.
    const float ndcY = viewport.y > 0.0f ? 1.0f - 2.0f * screen.y / viewport.y : 0.0f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At depth 1 the view reaches t up and down, and t * aspect sideways.
    const glm::vec3 local(ndcX * t * aspect, ndcY * t, 1.0f);
    const SceneObject& o = sceneObject();
    return {o.position(), glm::normalize(o.rotation() * local)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& viewport) const {
    const glm::vec4 clip = ProjectionMatrix(viewport) * ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // Here w equals the view depth, so it vanishes level with the camera. Points behind still get
    // a position; only a negative z tells them apart.
    if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x + 1.0f) * 0.5f * viewport.x, (1.0f - ndc.y) * 0.5f * viewport.y, view.z};
}

Camera* Camera::Main(Scene& scene) {
    Camera* found = nullptr;
    for (size_t i = 0; i < scene.RootCount() && !found; ++i)
        found = scene.Root(i)->GetComponentInChildren<Camera>();
    return found;
}

}  // namespace quillo::platform
