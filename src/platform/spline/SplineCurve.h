#pragma once
// The geometry of one spline: a smooth curve through its control points, measured by arc length.
//
// Each stretch between two neighbouring points follows the circle through that pair and the point
// before it, the circle through that pair and the point after it, or a blend of both. So points that
// lie on one circle give that circle exactly (three points, the two ends and the middle of the arc,
// make an exact quarter turn), points on a line give that line, and two points give a straight
// stretch. Where neighbouring circles differ, the blend keeps the direction continuous through every
// control point.
//
// Positions are by arc length: 0 is the first point, length() the last. Lengths of straight and
// circular stretches are exact to float precision; blended stretches are integrated numerically.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace quillo::platform {

class SplineCurve {
public:
    struct Sample {
        glm::vec3 position{0.0f};
        // Unit direction of increasing arc length; zero where the curve has none (a single point).
        glm::vec3 tangent{0.0f};
    };

    SplineCurve() = default;
    explicit SplineCurve(std::span<const glm::vec3> points) { Build(points); }

    void Build(std::span<const glm::vec3> points);

    float length() const { return _length; }
    size_t pointCount() const { return _points.size(); }
    // Arc length from the first point to control point index (clamped to the last point).
    float PointDistance(size_t index) const;

    // Position and direction at arc length s; s is clamped to [0, length()].
    Sample Evaluate(float s) const;
    glm::vec3 Position(float s) const { return Evaluate(s).position; }
    glm::vec3 Tangent(float s) const { return Evaluate(s).tangent; }

private:
    // A piece of circle from `from` to `to`, or a straight line between them.
    struct Arc {
        bool straight = true;
        glm::vec3 from{0.0f}, to{0.0f};
        glm::vec3 centre{0.0f}, u{0.0f}, v{0.0f};  // u: centre to `from`; v: u turned a quarter ahead
        float angle = 0.0f;                        // radians swept from `from` to `to`

        glm::vec3 At(float t) const;
        glm::vec3 Derivative(float t) const;
    };

    static constexpr int kSteps = 16;  // length-table steps per stretch

    struct Stretch {
        Arc first, second;
        bool hasFirst = false, hasSecond = false;
        float start = 0.0f;                     // arc length at the stretch's first point
        float length = 0.0f;                    // arc length of the stretch
        std::array<float, kSteps + 1> table{};  // arc length from the stretch start at t = i / kSteps

        glm::vec3 At(float t) const;
        glm::vec3 Derivative(float t) const;
    };

    static Arc MakeArc(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& from,
                       const glm::vec3& to);
    static Arc MakeLine(const glm::vec3& from, const glm::vec3& to);
    // Arc length of the stretch between parameters t0 and t1.
    static float ArcLength(const Stretch& stretch, float t0, float t1);

    std::vector<glm::vec3> _points;
    std::vector<Stretch> _stretches;
    std::vector<float> _pointDistance;
    float _length = 0.0f;
};

}  // namespace quillo::platform
