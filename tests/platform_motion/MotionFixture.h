#pragma once
// Small builders for the motion tests: splines laid out like the curves of board pieces (one unit per
// cell, edges at +-0.5 from a cell's centre), and a runtime stepped at 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Runtime.h"
#include "platform/spline/Spline.h"

namespace quillo::platform::test {

inline constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;  // length of a radius-0.5 quarter

inline void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Points of a quarter circle of radius 0.5 about corner, from angle a0 to a1 (degrees), n points.
inline std::vector<glm::vec3> QuarterArc(glm::vec3 corner, float a0, float a1, int n = 3) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) {
        const float a = glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n - 1));
        out.push_back(corner + 0.5f * glm::vec3(std::cos(a), std::sin(a), 0.0f));
    }
    return out;
}

class MotionTest : public testing::Test {
protected:
    // A spline object (under parent, or a root) at origin with control points at local positions.
    Spline* MakeSpline(const std::string& name, const std::vector<glm::vec3>& points,
                       glm::vec3 origin = glm::vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetLocalPosition(origin);
        auto* spline = o->AddComponent<Spline>();
        for (const auto& p : points)
            spline->AddPoint(p);
        return spline;
    }
    SplinePoint* First(Spline* s) { return s->point(0); }
    SplinePoint* Last(Spline* s) { return s->point(s->pointCount() - 1); }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    Scene& scene = runtime->scene();
};

}  // namespace quillo::platform::test
