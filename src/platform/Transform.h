#pragma once
// Coordinate conventions: left-handed, x right, y up, z forward (away from the camera). Euler angles
// (x, y, z) are in degrees and rotate about z first, then x, then y, all about world axes.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace quillo::platform {

// The rotation for Euler angles in degrees.
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
// Euler angles in degrees for a rotation, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Position, rotation and scale relative to a parent.
struct LocalTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 Matrix() const;
};

}  // namespace quillo::platform
