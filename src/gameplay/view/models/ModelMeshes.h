#pragma once
// Small mesh builders for the board models. Every model is built in code from boxes, frustums, flat
// shapes and strips; faces are wound so that their normals point out of the solid, which is what the
// renderer keeps (it drops faces turned away from the camera).

#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace quillo::models {

using platform::Mesh;

// A colour from 0-255 components.
constexpr glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}
// The colour scaled by a brightness factor (alpha kept).
glm::vec4 Shade(const glm::vec4& color, float factor);

// A convex polygon (fan from the first point), wound so that its normal points along `outward`.
void AddFace(Mesh& mesh, std::initializer_list<glm::vec3> points, const glm::vec4& color,
             const glm::vec3& outward);
void AddFace(Mesh& mesh, const std::vector<glm::vec3>& points, const glm::vec4& color,
             const glm::vec3& outward);

// A box with its centre, two edge directions (unit length, at right angles; the third is their cross
// product) and half sizes along the three.
void AddBox(Mesh& mesh, const glm::vec3& centre, const glm::vec3& axisX, const glm::vec3& axisY,
            const glm::vec3& halfSize, const glm::vec4& color);

// A box standing on the board plane convention (height toward -z): footprint centre, direction of its
// length in the plane, half length and half width, and its top and bottom heights (z values, top < bottom).
void AddPlateBox(Mesh& mesh, const glm::vec2& centre, const glm::vec2& along, float halfLength,
                 float halfWidth, float zTop, float zBottom, const glm::vec4& color, float sideShade = 0.8f);

// A frustum (cone when r1 is 0) from base centre along axis: radius r0 at the base, r1 at the far end.
void AddFrustum(Mesh& mesh, const glm::vec3& base, const glm::vec3& axis, float r0, float r1, float length,
                int segments, const glm::vec4& color, bool capBase, bool capTop, float angleOffset = 0.0f);

// Flat shapes facing the camera (-z) at height z.
void AddDisc(Mesh& mesh, const glm::vec2& centre, float radius, float z, int segments,
             const glm::vec4& color);
void AddRing(Mesh& mesh, const glm::vec2& centre, float inner, float outer, float z, int segments,
             const glm::vec4& color);
void AddPolygon(Mesh& mesh, const std::vector<glm::vec2>& points, float z, const glm::vec4& color);
// A rectangle in the plane at height z: centre, direction of its length, half length and half width.
void AddRect(Mesh& mesh, const glm::vec2& centre, const glm::vec2& along, float halfLength, float halfWidth,
             float z, const glm::vec4& color);
// A flat strip of the given width along a polyline at height z.
void AddRibbon(Mesh& mesh, const std::vector<glm::vec2>& path, float width, float z, const glm::vec4& color);

// A whole number (0 or more) in bold seven-segment digits, centred on the origin in the plane facing
// -z at height z, the tops of the digits toward +y; `height` is the height of a digit.
Mesh NumberMesh(int value, float height, float z, const glm::vec4& color);

// Moves every vertex of the mesh by an offset.
void Translate(Mesh& mesh, const glm::vec3& offset);

}  // namespace quillo::models
