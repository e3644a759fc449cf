#pragma once
// A perspective camera. It looks along its object's forward axis (+z); screen positions are pixels with
// the origin at the top-left corner, as the window reports them.

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace quillo::platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// Distance along the ray to the plane through point with this normal, if the ray meets it ahead.
std::optional<float> IntersectPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal);

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(const glm::vec2& viewport) const;

    Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& viewport) const;
    // Pixel position (top-left origin) and distance along the view axis of a world point.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& viewport) const;

    // The scene's main camera: the first one registered that is still alive.
    static Camera* Main(Scene& scene);
};

}  // namespace quillo::platform
