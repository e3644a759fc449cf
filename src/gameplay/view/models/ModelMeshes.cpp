/*
 * Builds board geometry by breaking shapes into convex polygons and appending them to a mesh.
 * Nearly all of it ends in AddFace, which works out the normal and fixes the winding from an
 * approximate outward direction, so the shape builders need not track vertex order; AddRibbon goes
 * through the platform's strip builder instead. The builders append without clearing, so several
 * shapes can share a mesh, while NumberMesh returns a new one.
 */
#include "gameplay/view/models/ModelMeshes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace quillo::models {
namespace {

constexpr glm::vec3 kTowardCamera{0.0f, 0.0f, -1.0f};

glm::vec3 At(const glm::vec2& p, float z) {
    return {p.x, p.y, z};
}

}  // namespace

// Factors above 1 brighten until a channel reaches 1: 0.8 at a factor of 1.5 would be 1.2 and is
// clamped.
glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {std::clamp(color.r * factor, 0.0f, 1.0f), std::clamp(color.g * factor, 0.0f, 1.0f),
            std::clamp(color.b * factor, 0.0f, 1.0f), color.a};
}

void AddFace(Mesh& mesh, const std::vector<glm::vec3>& points, const glm::vec4& color,
             const glm::vec3& outward) {
    if (points.size() < 3) return;
    glm::vec3 normal(0.0f);
    // The sum of the fan's cross products has twice the polygon's area as its length: a unit
    // square gives 1 + 1 = 2. Using the whole fan keeps the normal valid even when the first three
    // points lie on a line.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        normal += glm::cross(points[i] - points[0], points[i + 1] - points[0]);
    const float length = glm::length(normal);
    // Points that coincide or lie on one line have no usable normal; they add nothing, which also
    // avoids a division by almost zero.
    if (length < 1e-12f) return;
    normal /= length;
    // Outward only has to lie on the correct side of the face, not be its exact normal or have
    // unit length.
    const bool flip = glm::dot(normal, outward) < 0.0f;
    if (flip) normal = -normal;
    // Taken before the new vertices go in, so the indices stay correct in a mesh that already
    // holds shapes. Faces share no vertices, which gives each its own flat normal.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const auto& p : points) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        // Swapping the last two indices reverses the winding to agree with the negated normal. For
        // a quad with base 8, the triangles 8,9,10 and 8,10,11 become 8,10,9 and 8,11,10.
        if (flip)
            mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
        else
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
}

void AddFace(Mesh& mesh, std::initializer_list<glm::vec3> points, const glm::vec4& color,
             const glm::vec3& outward) {
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // function again.
    AddFace(mesh, std::vector<glm::vec3>(points), color, outward);
}

void AddBox(Mesh& mesh, const glm::vec3& centre, const glm::vec3& axisX, const glm::vec3& axisY,
            const glm::vec3& halfSize, const glm::vec4& color) {
    // The two axes must not be parallel, or their cross product is zero and cannot be normalized.
    const glm::vec3 axisZ = glm::normalize(glm::cross(axisX, axisY));
    const glm::vec3 x = axisX * halfSize.x, y = axisY * halfSize.y, z = axisZ * halfSize.z;
    auto corner = [&](float sx, float sy, float sz) { return centre + sx * x + sy * y + sz * z; };
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> quad;
            // The sign pairs go round the face corner by corner; another order could cross the
            // quad over itself. AddFace settles the direction of travel.
            for (auto [a, b] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                if (axis == 0) quad.push_back(corner(s, a, b));
                if (axis == 1) quad.push_back(corner(a, s, b));
                if (axis == 2) quad.push_back(corner(a, b, s));
            }
            const glm::vec3 out = (axis == 0 ? axisX : axis == 1 ? axisY : axisZ) * s;
            AddFace(mesh, quad, color, out);
        }
    }
}

void AddPlateBox(Mesh& mesh, const glm::vec2& centre, const glm::vec2& along, float halfLength,
                 float halfWidth, float zTop, float zBottom, const glm::vec4& color, float sideShade) {
    // Along may have any length except zero, which cannot be normalized.
    const glm::vec2 u = glm::normalize(along);
    const glm::vec2 v(-u.y, u.x);
    const glm::vec2 c[4] = {centre - u * halfLength - v * halfWidth, centre + u * halfLength - v * halfWidth,
                            centre + u * halfLength + v * halfWidth, centre - u * halfLength + v * halfWidth};
    // Only the top and the four sides are built; the underside faces away from the camera.
    AddFace(mesh, {At(c[0], zTop), At(c[1], zTop), At(c[2], zTop), At(c[3], zTop)}, color, kTowardCamera);
    const glm::vec4 side = Shade(color, sideShade);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = c[i], b = c[(i + 1) % 4];
        // The way from the centre to the middle of an edge points out of that side. With u along
        // +x, half length 2 and half width 1, the first edge gives (0, -1).
        const glm::vec2 mid = (a + b) * 0.5f - centre;
        AddFace(mesh, {At(a, zTop), At(b, zTop), At(b, zBottom), At(a, zBottom)}, side, glm::vec3(mid, 0.0f));
    }
}

void AddFrustum(Mesh& mesh, const glm::vec3& base, const glm::vec3& axis, float r0, float r1, float length,
                int segments, const glm::vec4& color, bool capBase, bool capTop, float angleOffset) {
    segments = std::max(segments, 3);
    const glm::vec3 n = glm::normalize(axis);
    // The helper must not be nearly parallel to the axis, or the cross product below shrinks
    // toward zero. The x axis takes over once the axis is within about 26 degrees of z.
    const glm::vec3 helper = std::abs(n.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(n, helper));
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 top = base + n * length;
    std::vector<glm::vec3> ring0, ring1;
    for (int i = 0; i < segments; ++i) {
        // With four segments and no offset the corners lie on u and v; an offset of a quarter of
        // pi turns the flat sides toward them instead.
        const float a =
            angleOffset + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 dir = std::cos(a) * u + std::sin(a) * v;
        ring0.push_back(base + dir * r0);
        ring1.push_back(top + dir * r1);
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        const glm::vec3 mid = (ring0[i] + ring0[j] + ring1[i] + ring1[j]) * 0.25f;
        // Both points lie halfway along the axis, so the difference is purely radial and points
        // outward for cones as well.
        const glm::vec3 out = mid - (base + top) * 0.5f;
        // For a cone the far ring collapses into the tip, so a triangle takes the place of a quad
        // with a repeated point.
        if (r1 <= 0.0f)
            AddFace(mesh, {ring0[i], ring0[j], top}, color, out);
        else
            AddFace(mesh, {ring0[i], ring0[j], ring1[j], ring1[i]}, color, out);
    }
    if (capBase) AddFace(mesh, ring0, color, -n);
    if (capTop && r1 > 0.0f) AddFace(mesh, ring1, color, n);
}

void AddDisc(Mesh& mesh, const glm::vec2& centre, float radius, float z, int segments,
             const glm::vec4& color) {
    std::vector<glm::vec3> ring;
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(At(centre + radius * glm::vec2(std::cos(a), std::sin(a)), z));
    }
    // The fan starts at a rim point and needs no centre vertex: 8 segments give 8 vertices and 6
    // triangles.
    AddFace(mesh, ring, color, kTowardCamera);
}

void AddRing(Mesh& mesh, const glm::vec2& centre, float inner, float outer, float z, int segments,
             const glm::vec4& color) {
    segments = std::max(segments, 3);
    // A ring is not convex and cannot be a single face, so each segment becomes its own quad: 24
    // segments give 96 vertices and 48 triangles.
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        AddFace(mesh,
                {At(centre + d0 * inner, z), At(centre + d0 * outer, z), At(centre + d1 * outer, z),
                 At(centre + d1 * inner, z)},
                color, kTowardCamera);
    }
}

// The points must outline a convex shape in order, because AddFace fans from the first one. Fewer
// than three add nothing.
void AddPolygon(Mesh& mesh, const std::vector<glm::vec2>& points, float z, const glm::vec4& color) {
    std::vector<glm::vec3> ring;
    ring.reserve(points.size());
    for (const auto& p : points)
        ring.push_back(At(p, z));
    AddFace(mesh, ring, color, kTowardCamera);
}

void AddRect(Mesh& mesh, const glm::vec2& centre, const glm::vec2& along, float halfLength, float halfWidth,
             float z, const glm::vec4& color) {
    const glm::vec2 u = glm::normalize(along) * halfLength;
    // Divides by the length of along, since u already carries the half length and is no longer a
    // unit vector.
    const glm::vec2 v = glm::vec2(-along.y, along.x) / glm::length(along) * halfWidth;
    AddPolygon(mesh, {centre - u - v, centre + u - v, centre + u + v, centre - u + v}, z, color);
}

void AddRibbon(Mesh& mesh, const std::vector<glm::vec2>& path, float width, float z, const glm::vec4& color) {
    std::vector<glm::vec3> points;
    points.reserve(path.size());
    for (const auto& p : path)
        points.push_back(At(p, 0.0f));
    // The height goes to Strip as its own argument, which is why the points above carry zero.
    mesh.Append(platform::meshes::Strip(points, width, z, color));
}

Mesh NumberMesh(int value, float height, float z, const glm::vec4& color) {
    // Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left),
    // g (middle), as bits of each digit.
    constexpr unsigned kDigits[10] = {0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
                                      0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};
    // Negative values are shown as 0; a minus sign would index outside the digit table.
    const std::string text = std::to_string(std::max(value, 0));
    const float w = height * 0.56f, t = height * 0.17f, gap = height * 0.2f;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    Mesh m;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned bits = kDigits[text[i] - '0'];
        // Centres the row on x = 0. For "12" at height 1 the total is 2 * 0.56 + 0.2 = 1.32, which
        // puts the digits at -0.38 and 0.38.
        const float cx = -total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
        const float hx = w * 0.5f, hy = height * 0.5f;
        auto horizontal = [&](float y) { AddRect(m, {cx, y}, {1, 0}, hx, t * 0.5f, z, color); };
        auto vertical = [&](float x, float y0, float y1) {
            AddRect(m, {x, (y0 + y1) * 0.5f}, {0, 1}, (y1 - y0) * 0.5f, t * 0.5f, z, color);
        };
        // Outer strokes are moved in by half their thickness, so a digit stays within its width
        // and height. Bars and uprights overlap at the corners, in the same plane and colour.
        if (bits & 0b0000001) horizontal(hy - t * 0.5f);
        if (bits & 0b0000010) vertical(cx + hx - t * 0.5f, 0.0f, hy);
        if (bits & 0b0000100) vertical(cx + hx - t * 0.5f, -hy, 0.0f);
        if (bits & 0b0001000) horizontal(-hy + t * 0.5f);
        if (bits & 0b0010000) vertical(cx - hx + t * 0.5f, -hy, 0.0f);
        if (bits & 0b0100000) vertical(cx - hx + t * 0.5f, 0.0f, hy);
        if (bits & 0b1000000) horizontal(0.0f);
    }
    return m;
}

// Normals are left as they are, since a move does not turn any face.
void Translate(Mesh& mesh, const glm::vec3& offset) {
    for (auto& p : mesh.positions)
        p += offset;
}

}  // namespace quillo::models
