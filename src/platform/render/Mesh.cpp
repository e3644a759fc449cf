/*
 * Builds simple shapes as triangle lists and joins or measures meshes. Nearly all geometry goes
 * through AddQuad, which appends four vertices of its own per quad, so neighbouring faces share no
 * normals and edges stay hard. Positions, normals and colours grow in step, since one index reads
 * all three. A triangle's winding and its stored normal are meant to agree, so code that turns one
 * must turn the other.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace quillo::platform {

void Mesh::Append(const Mesh& other, const glm::vec3& offset) {
    // Taken before the positions grow: with 4 vertices already here, the other mesh's index 0
    // becomes 4.
    const auto base = static_cast<uint32_t>(positions.size());
    for (const auto& p : other.positions)
        positions.push_back(p + offset);
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    // An empty mesh gives two zero corners, the same as a single point at the origin.
    if (positions.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

namespace meshes {
namespace {
// The corners go round the edge in order, and the triangles share the diagonal from a to c. The
// normal comes from a, b and c alone, so d should lie in their plane; listing the corners the
// other way round turns the face over.
void AddQuad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec4& color) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const auto& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

Mesh Box(const glm::vec3& size, const glm::vec4& color) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    // Corners 0 to 3 go round the -z face and 4 to 7 round the +z face in the same order, so
    // corner i + 4 lies straight behind corner i. The calls below rely on this numbering to turn
    // each face outwards.
    const glm::vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                            {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    AddQuad(m, c[0], c[3], c[2], c[1], color);  // -z, toward the camera
    AddQuad(m, c[4], c[5], c[6], c[7], color);  // +z
    AddQuad(m, c[0], c[1], c[5], c[4], color);  // -y
    AddQuad(m, c[3], c[7], c[6], c[2], color);  // +y
    AddQuad(m, c[0], c[4], c[7], c[3], color);  // -x
    AddQuad(m, c[1], c[2], c[6], c[5], color);  // +x
    return m;
}

Mesh Quad(const glm::vec2& size, const glm::vec4& color) {
    Mesh m;
    const glm::vec2 h = size * 0.5f;
    AddQuad(m, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, color);
    return m;
}

Mesh Cylinder(float radius, float height, int segments, const glm::vec4& color) {
    Mesh m;
    // Fewer than three sides would enclose no area.
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0.0f);
        const glm::vec3 p1(radius * std::cos(a1), radius * std::sin(a1), 0.0f);
        AddQuad(m, p0 + glm::vec3(0, 0, -h), p0 + glm::vec3(0, 0, h), p1 + glm::vec3(0, 0, h),
                p1 + glm::vec3(0, 0, -h), color);
        // Cap toward the camera (-z).
        const auto base = static_cast<uint32_t>(m.positions.size());
        // Centre, p1, p0 is the order that winds toward -z. The +z end gets no cap, so a segment
        // adds 7 vertices and 3 triangles: 6 segments make 42 and 18.
        for (const auto& p : {glm::vec3(0, 0, -h), p1 + glm::vec3(0, 0, -h), p0 + glm::vec3(0, 0, -h)}) {
            m.positions.push_back(p);
            m.normals.push_back({0, 0, -1});
            m.colors.push_back(color);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

Mesh Strip(const std::vector<glm::vec3>& path, float width, float z, const glm::vec4& color) {
    Mesh m;
    if (path.size() < 2) return m;
    const float h = width * 0.5f;
    // Half the width, at right angles to the path in the xy plane: heading along +x with width 2
    // gives (0, 1, 0). An inner point takes its direction from the neighbours on both sides, so
    // the two quads that meet there share the same edge and leave no gap.
    auto sideAt = [&](size_t i) {
        glm::vec3 dir = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
        if (i > 0 && i + 1 < path.size()) dir = path[i + 1] - path[i - 1];
        dir.z = 0.0f;
        const float len = glm::length(dir);
        // Coinciding neighbours give no direction; +x stands in, which avoids dividing by zero.
        dir = len > 0.0f ? dir / len : glm::vec3(1, 0, 0);
        return glm::vec3(-dir.y, dir.x, 0.0f) * h;
    };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // The path's own z is dropped in favour of the z passed in.
        const glm::vec3 a(path[i].x, path[i].y, z), b(path[i + 1].x, path[i + 1].y, z);
        const glm::vec3 sa = sideAt(i), sb = sideAt(i + 1);
        AddQuad(m, a - sa, a + sa, b + sb, b - sb, color);
        // Keep the strip facing the camera whichever way the path turns.
        if (m.normals.back().z > 0.0f) {
            // The last six indices are this quad's. Swapping the last two of each triangle turns 0
            // 1 2, 0 2 3 into 0 2 1, 0 3 2, and the four normals are negated to match.
            const size_t n = m.indices.size();
            std::swap(m.indices[n - 5], m.indices[n - 4]);
            std::swap(m.indices[n - 2], m.indices[n - 1]);
            for (size_t k = m.normals.size() - 4; k < m.normals.size(); ++k)
                m.normals[k] = -m.normals[k];
        }
    }
    return m;
}

}  // namespace meshes
}  // namespace quillo::platform
