#pragma once
// Vector types shared by the board code: integer cell indexes and the engine's float vectors.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace quillo {

// A board cell index (x grows to the right, y upwards, (0, 0) is the bottom-left cell), or any other
// pair of 32-bit signed integers.
using Vec2i = glm::ivec2;
using Vec2 = glm::vec2;
// A point or offset of the engine's space; rotations are held as Euler angles in degrees.
using Vec3 = glm::vec3;

}  // namespace quillo
