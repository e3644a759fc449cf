/*
 * Pins down the angle conventions by turning known vectors and comparing where they land, then
 * checks the way back from quaternion to Euler degrees and the matrix of a LocalTransform. The way
 * back is checked in two manners: by rotation, for angles where several triples name one turn, and
 * by number, where the same triple is expected back. ExpectNear and SameRotation hold the
 * tolerances for vectors and rotations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Transform.h"

namespace quillo::platform {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct RotationFact {
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

TEST(Transform, RotationFactsOfTheCoordinateConventions) {
    const RotationFact facts[] = {
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // forward tips up toward +y
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // up ends toward the camera
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& f : facts) {
        SCOPED_TRACE(testing::Message() << "euler " << f.euler.x << "," << f.euler.y << "," << f.euler.z);
        ExpectNear(EulerToQuat(f.euler) * f.input, f.expected);
    }
}

TEST(Transform, ZThenXThenYAboutWorldAxes) {
    // z 90 then x 90: +x goes to +y (by z), then to +z (by x about world x).
    ExpectNear(EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
}

// A quaternion and its negative describe the same turn, so the sign of the dot product is dropped.
// For unit quaternions a size near 1 means equal rotations.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

TEST(Transform, EulerRoundTripForTheAnglesTheGameUses) {
    // The piece, tunnel, railing, engine and car rotations of the board view, and a few general ones.
    const glm::vec3 angles[] = {{0, -90, 90}, {0, 90, -90}, {-90, 0, 0},     {90, 180, 0},
                                {0, 0, 90},   {0, 0, -90},  {-180, -180, 0}, {90, -90, 90},
                                {0, 0, 0},    {0, 0, 45},   {30, 45, 60},    {10, 200, 300}};
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const glm::quat q = EulerToQuat(a);
        const glm::vec3 back = QuatToEuler(q);
        // With x at 90 or -90 degrees, y and z turn about the same line, so numbers other than a
        // may come back; only the rotation has to match.
        EXPECT_TRUE(SameRotation(EulerToQuat(back), q));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Transform, EulerRoundTripKeepsTheNumbersAwayFromGimbalLock) {
    const glm::vec3 angles[] = {{0, 270, 90}, {0, 90, 270}, {0, 0, 90},
                                {0, 0, 45},   {30, 45, 60}, {10, 200, 300}};
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const glm::vec3 back = QuatToEuler(EulerToQuat(a));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], a[i], 1e-3f);
    }
}

TEST(Transform, EulerOutputIsWrappedInto0To360) {
    ExpectNear(QuatToEuler(EulerToQuat({-90, 0, 0})), {270, 0, 0});
    ExpectNear(QuatToEuler(EulerToQuat({0, -90, 0})), {0, 270, 0});
}

TEST(Transform, MatrixAppliesScaleThenRotationThenTranslation) {
    LocalTransform t;
    t.position = {1, 2, 3};
    t.rotation = EulerToQuat({0, 0, 90});
    t.scale = {2, 2, 2};
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and then moved to (1, 4, 3).
    ExpectNear(glm::vec3(t.Matrix() * glm::vec4(1, 0, 0, 1)), {1, 4, 3});
}

}  // namespace
}  // namespace quillo::platform
