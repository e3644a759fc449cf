#pragma once
// Triangle meshes for the 3D half. Models are built by code (the object templates), so a mesh is plain
// data: positions, normals and per-vertex colours, and triangles as index triples.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace quillo::platform {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec4> colors;   // one per position; multiplied with the material colour
    std::vector<uint32_t> indices;   // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    // Appends another mesh, moved by offset.
    void Append(const Mesh& other, const glm::vec3& offset = glm::vec3(0.0f));
    // Minimum and maximum corner of the positions.
    std::pair<glm::vec3, glm::vec3> Bounds() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace meshes {
// A box centred on the origin.
Mesh Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));
// A flat rectangle in the z = 0 plane, facing the camera (normal -z).
Mesh Quad(const glm::vec2& size, const glm::vec4& color = glm::vec4(1.0f));
// An upright cylinder along z, centred on the origin.
Mesh Cylinder(float radius, float height, int segments, const glm::vec4& color = glm::vec4(1.0f));
// A flat strip of the given width that follows a polyline in the z = 0 plane (at height z).
Mesh Strip(const std::vector<glm::vec3>& path, float width, float z,
           const glm::vec4& color = glm::vec4(1.0f));
}  // namespace meshes

}  // namespace quillo::platform
