/*
 * Checks the geometry of SplineCurve, which is built from a list of points and then queried by
 * distance travelled along it. Straight lines and quarter circles have known answers, so
 * positions, tangents and lengths are compared with exact geometry. For a curve with no closed
 * formula the tests compare the curve with itself: it must meet its own points, advance evenly and
 * not kink. Degenerate point lists must still give finite results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionFixture.h"
#include "platform/spline/SplineCurve.h"

namespace quillo::platform::test {
namespace {

// Distances count from the first point, not from the origin: 0.25 along a curve that starts at x =
// -0.5 is x = -0.25, and 0.5 is the middle.
TEST(SplineCurve, StraightCurveRunsEdgeToEdgeWithLengthOne) {
    const std::vector<glm::vec3> points = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
    const SplineCurve curve(points);
    EXPECT_FLOAT_EQ(curve.length(), 1.0f);
    ExpectVecNear(curve.Position(0.5f), {0, 0, 0});
    ExpectVecNear(curve.Position(0.25f), {-0.25f, 0, 0});
    ExpectVecNear(curve.Tangent(0.5f), {1, 0, 0});
    EXPECT_FLOAT_EQ(curve.PointDistance(1), 1.0f);
    // Outside the curve, positions are held at its ends.
    ExpectVecNear(curve.Position(-3.0f), {-0.5f, 0, 0});
    ExpectVecNear(curve.Position(7.0f), {0.5f, 0, 0});
    // NaN compares false with everything, so an ordinary range check does not catch it. The
    // expected answer is the start of the curve, not a NaN position.
    ExpectVecNear(curve.Position(std::nanf("")), {-0.5f, 0, 0});
}

// Three, four and five points on the same arc must all give the same circle, so accuracy may not
// depend on how densely the arc is sampled.
TEST(SplineCurve, QuarterCircleIsExactByArcLength) {
    const glm::vec3 corner(-0.5f, -0.5f, 0.0f);
    for (int n : {3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << n << " points");
        const auto points = QuarterArc(corner, 90.0f, 0.0f, n);  // left edge round to the bottom edge
        const SplineCurve curve(points);
        // A quarter of a circle of radius 0.5 is 0.5 * pi / 2, about 0.785 long.
        EXPECT_NEAR(curve.length(), kQuarterTurn, 2e-6f);
        for (int i = 0; i <= 40; ++i) {
            const float s = curve.length() * static_cast<float>(i) / 40.0f;
            const glm::vec3 p = curve.Position(s);
            EXPECT_NEAR(glm::length(p - corner), 0.5f, 2e-6f) << "s=" << s;
            // By arc length, the angle swept grows evenly: s / r radians.
            const float expectedAngle = glm::radians(90.0f) - s / 0.5f;
            // Halfway, s is about 0.393, so s / 0.5 is 0.785 radians or 45 degrees. The expected
            // point is then the corner plus about 0.354 in both x and y.
            ExpectVecNear(p, corner + 0.5f * glm::vec3(std::cos(expectedAngle), std::sin(expectedAngle), 0),
                          1e-5f);
            // The tangent runs along the circle, clockwise here.
            const glm::vec3 t = curve.Tangent(s);
            EXPECT_NEAR(glm::length(t), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(t, p - corner), 0.0f, 1e-5f);
            // A negative z means a clockwise turn. At the start the radius is (0, 0.5) and the
            // tangent (1, 0), which gives z = -0.5.
            EXPECT_LT(glm::cross(p - corner, t).z, 0.0f);
        }
        // In through the left edge heading right, out through the bottom edge heading down.
        ExpectVecNear(curve.Tangent(0.0f), {1, 0, 0});
        ExpectVecNear(curve.Tangent(curve.length()), {0, -1, 0});
    }
}

// Points that lie on no common circle: the curve blends neighbouring circles.
const std::vector<glm::vec3> kWave = {{0, 0, 0}, {1, 0.6f, 0}, {2, 0, 0}, {3.5f, 0.4f, 0.3f}, {4, -1, 0}};

TEST(SplineCurve, BlendedCurvePassesThroughItsPointsByArcLength) {
    const SplineCurve curve(kWave);
    for (size_t i = 0; i < kWave.size(); ++i)
        ExpectVecNear(curve.Position(curve.PointDistance(i)), kWave[i], 1e-5f);
    // Equal steps of distance give equal chords, and the chords add up to the length.
    const int steps = 1000;
    // With a curve parameter that is not arc length, equal steps would give long chords in some
    // places and short ones in others. The tolerance scales with ds, so it stays a relative 0.05
    // percent.
    const float ds = curve.length() / steps;
    float polyline = 0.0f;
    for (int i = 0; i < steps; ++i) {
        const float chord = glm::length(curve.Position(ds * static_cast<float>(i + 1)) -
                                        curve.Position(ds * static_cast<float>(i)));
        EXPECT_NEAR(chord, ds, ds * 5e-4f) << "step " << i;
        polyline += chord;
    }
    EXPECT_NEAR(polyline, curve.length(), curve.length() * 1e-5f);
}

TEST(SplineCurve, BlendedCurveKeepsItsDirectionThroughInnerPoints) {
    const SplineCurve curve(kWave);
    // The first and last points are skipped because the curve has no second side there to compare.
    for (size_t i = 1; i + 1 < kWave.size(); ++i) {
        const float at = curve.PointDistance(i);
        // A dot product above 0.9999 allows less than about one degree between the directions just
        // before and just after the point.
        EXPECT_GT(glm::dot(curve.Tangent(at - 1e-3f), curve.Tangent(at + 1e-3f)), 0.9999f) << "point " << i;
    }
}

TEST(SplineCurve, DegenerateInputGivesFiniteAnswers) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float length;
        glm::vec3 middle;
    };
    // The middle is the position at half the expected length. For the repeated point that is
    // distance 1, exactly on the doubled point, where a segment of zero length lies.
    const Case cases[] = {
        {"no points", {}, 0.0f, {0, 0, 0}},
        {"one point", {{2, 3, 0}}, 0.0f, {2, 3, 0}},
        {"collinear points", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 3.0f, {1.5f, 0, 0}},
        {"repeated point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2.0f, {1, 0, 0}},
        {"all in one place", {{1, 1, 0}, {1, 1, 0}}, 0.0f, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SplineCurve curve(c.points);
        EXPECT_NEAR(curve.length(), c.length, 1e-5f);
        const auto sample = curve.Evaluate(c.length / 2);
        ExpectVecNear(sample.position, c.middle);
        // No direction is prescribed for a curve without length, but normalising a zero vector
        // would yield NaN, and that must not reach callers.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(sample.tangent[i]));
    }
}

}  // namespace
}  // namespace quillo::platform::test
