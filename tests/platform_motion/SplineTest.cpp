/*
 * Exercises splines as they live in a scene: a Spline takes its control points from child objects,
 * and its measurements follow changes to those children and to the transforms above them. The
 * later tests link points of different splines, either through a shared SplineConnection or
 * through a one-way follow-up. Both kinds of link must survive or dissolve correctly when objects
 * are destroyed, and refused links must leave the points as they were and log an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionFixture.h"
#include "platform/Log.h"
#include "platform/spline/Spline.h"
#include "support/LogCapture.h"

namespace quillo::platform::test {
namespace {

using SplineTest = MotionTest;

// A child counts as a point once it carries a SplinePoint, and its place among the siblings sets
// its index. The tests query between the edits, so a stale point list or length would show up.
TEST_F(SplineTest, ControlPointsAreTheChildrenWithAPointInChildOrder) {
    Spline* s = MakeSpline("Left", {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    SceneObject& o = s->sceneObject();
    scene.CreateObject("decoration", &o);  // not a point
    SceneObject* late = scene.CreateObject("late", &o);
    // The position is set before the component is added. As long as the child is no point, the
    // length stays 1.
    late->SetLocalPosition({1.5f, 0, 0});
    EXPECT_EQ(s->pointCount(), 2u);
    EXPECT_FLOAT_EQ(s->length(), 1.0f);

    late->AddComponent<SplinePoint>();
    ASSERT_EQ(s->pointCount(), 3u);
    EXPECT_EQ(s->point(2)->sceneObject().name(), "late");
    // The curve now runs from x = -0.5 through 0.5 to 1.5, which makes 2.
    EXPECT_NEAR(s->length(), 2.0f, 1e-5f) << "the new point extends the curve";
    EXPECT_EQ(s->point(0)->sceneObject().name(), "Point0");
    EXPECT_EQ(s->point(2)->index(), 2);
    EXPECT_EQ(s->point(2)->spline(), s);

    late->SetSiblingIndex(0);
    EXPECT_EQ(s->point(0)->sceneObject().name(), "late") << "child order is point order";

    // Destroying the point takes it out of the list at once, and the length returns to that of the
    // two original points.
    scene.DestroyImmediate(late);
    EXPECT_EQ(s->pointCount(), 2u);
    EXPECT_FLOAT_EQ(s->length(), 1.0f);
}

// The length is read before the first change so that a curve is already computed. Each later query
// then has to notice a change, whether it was made to a point or to a parent object.
TEST_F(SplineTest, MovingPointsOrTheObjectUpdatesTheCachedCurve) {
    SceneObject* piece = scene.CreateObject("piece");
    Spline* s = MakeSpline("Up", {{0, -0.5f, 0}, {0, 0.5f, 0}}, glm::vec3(0.0f), piece);
    EXPECT_FLOAT_EQ(s->length(), 1.0f);

    // The tunnel look moves the second point to the middle of the cell.
    s->point(1)->sceneObject().SetLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(s->length(), 0.5f);
    // Distances past the end are held there, so 10 gives the end of the shortened curve.
    ExpectVecNear(s->PositionAt(10.0f), {0, 0, 0});

    piece->SetLocalPosition({3, 2, 0});
    // The first point sits at (0, -0.5) below the piece, so moving the piece to (3, 2) puts it at
    // (3, 1.5).
    ExpectVecNear(s->PositionAt(0.0f), {3, 1.5f, 0});
    piece->SetLocalScale(glm::vec3(2.0f));
    // The local length of 0.5 is doubled by the parent's scale.
    EXPECT_FLOAT_EQ(s->length(), 1.0f) << "lengths are in world units";
    piece->SetLocalEulerAngles({0, 0, 90});
    // A turn of 90 degrees about z carries the upward direction (0, 1, 0) to (-1, 0, 0).
    ExpectVecNear(s->TangentAt(0.5f), {-1, 0, 0});

    s->point(0)->sceneObject().SetActive(false);
    EXPECT_EQ(s->pointCount(), 2u) << "an inactive point is still a point";
}

// The search goes through all levels below the root and accepts either a bare name or a path. A
// match needs a Spline component too, so an object that merely has the right name gives null.
TEST_F(SplineTest, FindsNamedChildSplinesOfAModel) {
    SceneObject* model = scene.CreateObject("model");
    Spline* left = MakeSpline("Left", {{-0.5f, 0, 0}, {0.5f, 0, 0}}, {}, model);
    SceneObject* group = scene.CreateObject("Curves", model);
    Spline* up = MakeSpline("Up", {{0, -0.5f, 0}, {0, 0.5f, 0}}, {}, group);
    scene.CreateObject("Down", model);  // a name, but no spline

    EXPECT_EQ(Spline::Find(*model, "Left"), left);
    EXPECT_EQ(Spline::Find(*model, "Up"), up);
    EXPECT_EQ(Spline::Find(*model, "Curves/Up"), up);
    EXPECT_EQ(Spline::Find(*model, "Down"), nullptr);
    EXPECT_EQ(Spline::Find(*model, "Right"), nullptr);
    EXPECT_EQ(Spline::Find(left->sceneObject(), "Left"), nullptr) << "only below the root";
}

TEST_F(SplineTest, ConnectionsJoinTwoOrThreePointsOfDifferentSplines) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {1, 0, 0}});
    Spline* b = MakeSpline("b", {{1, 0, 0}, {2, 0, 0}});
    Spline* c = MakeSpline("c", {{1, 1, 0}, {1, 0, 0}});

    SplineConnection* two = SplineConnection::Create({Last(a), First(b)});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Last(a)->connection(), two);
    EXPECT_EQ(First(b)->connection(), two);
    // The connection keeps the points in the order in which they were given.
    EXPECT_EQ(two->points(), (std::vector<SplinePoint*>{Last(a), First(b)}));
    EXPECT_EQ(First(a)->connection(), nullptr);

    // Joining the same point again moves it into the new connection; the old one, left with a single
    // point, dissolves.
    Ref<SplineConnection> oldRef(two);
    SplineConnection* three = SplineConnection::Create({Last(a), Last(c), First(b)});
    ASSERT_NE(three, nullptr);
    // The connection has been destroyed, so the raw pointer two must not be used from here on. The
    // Ref can still be asked, because it turns false with its target.
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(Last(a)->connection(), three);
    EXPECT_EQ(First(b)->connection(), three);
    EXPECT_TRUE(three->Contains(Last(c)));

    // A point that goes away leaves its connection; two remain, so it stays.
    Ref<SplineConnection> threeRef(three);
    scene.DestroyImmediate(&c->sceneObject());
    // This has to be an assertion that stops the test, since the next line reads through the raw
    // pointer.
    ASSERT_TRUE(threeRef);
    EXPECT_EQ(three->points().size(), 2u);
    // Without b the connection would hold one point, which is below the minimum of two. It
    // dissolves, and the point left behind on a is cleared as well.
    scene.DestroyImmediate(&b->sceneObject());
    EXPECT_FALSE(threeRef);
    EXPECT_EQ(Last(a)->connection(), nullptr);
}

// The cases break different rules: the count must be two or three, no entry may be null or
// repeated, and the points must belong to different splines. The four points come from four
// splines, so their number is the only thing wrong with them.
TEST_F(SplineTest, BadConnectionsAreRefusedWithAWarning) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {1, 0, 0}});
    Spline* b = MakeSpline("b", {{1, 0, 0}, {2, 0, 0}});
    Spline* c = MakeSpline("c", {{2, 0, 0}, {3, 0, 0}});
    Spline* d = MakeSpline("d", {{3, 0, 0}, {4, 0, 0}});
    SceneObject* loose = scene.CreateObject("loose");
    SplinePoint* orphan = loose->AddComponent<SplinePoint>();

    struct Case {
        const char* name;
        std::vector<SplinePoint*> points;
    };
    const Case cases[] = {
        {"one point", {Last(a)}},
        {"four points", {Last(a), First(b), First(c), First(d)}},
        {"missing point", {Last(a), nullptr}},
        {"same spline", {First(a), Last(a)}},
        {"same point twice", {First(b), Last(a), First(b)}},
        {"point on no spline", {orphan, First(b)}},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        // A fresh capture for each case makes the count of one apply to that case alone.
        quillo::test::LogCapture log;
        EXPECT_EQ(SplineConnection::Create(refused.points), nullptr);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].type, LogType::Warning);
        // No connection was ever made here, so a non-null result would mean that a refused call
        // had joined some of its points before giving up.
        for (SplinePoint* p : refused.points) {
            if (p) {
                EXPECT_EQ(p->connection(), nullptr);
            }
        }
    }
}

// Auto leaves the direction to the target's place on its spline: the last point is entered
// backward, the first and inner points forward. An explicit heading overrides this, even if it
// leads straight off the end.
TEST_F(SplineTest, FollowUpHeadingDependsOnWhereTheTargetSits) {
    Spline* a = MakeSpline("a", {{0, 0, 0}, {1, 0, 0}});
    Spline* b = MakeSpline("b", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    struct Case {
        SplinePoint* target;
        FollowUpHeading heading;
        SplineTravel expected;
    };
    const Case cases[] = {
        {First(b), FollowUpHeading::Auto, SplineTravel::Forward},
        {b->point(1), FollowUpHeading::Auto, SplineTravel::Forward},
        {Last(b), FollowUpHeading::Auto, SplineTravel::Backward},
        {Last(b), FollowUpHeading::Forward, SplineTravel::Forward},
        {First(b), FollowUpHeading::Backward, SplineTravel::Backward},
    };
    for (const auto& c : cases) {
        // The source point stores the heading as it was given, Auto included, and the target
        // resolves it on arrival. Setting a follow-up replaces the previous one.
        Last(a)->SetFollowUp(c.target, c.heading);
        EXPECT_EQ(Last(a)->followUp(), c.target);
        EXPECT_EQ(c.target->HeadingOnArrival(Last(a)->followUpHeading()), c.expected);
    }

    quillo::test::LogCapture log(runtime->log());
    // The refused call keeps the target from the last case above, which is First(b), so the order
    // of the cases matters here.
    Last(a)->SetFollowUp(Last(a));
    EXPECT_EQ(Last(a)->followUp(), First(b)) << "a point cannot follow up to itself";
    EXPECT_EQ(log.entries.size(), 1u);

    Last(a)->ClearFollowUp();
    EXPECT_EQ(Last(a)->followUp(), nullptr);
    Last(a)->SetFollowUp(First(b));
    // Last(a) is not told to clear anything. Its follow-up must read as null by itself once the
    // target is gone.
    scene.DestroyImmediate(&b->sceneObject());
    EXPECT_EQ(Last(a)->followUp(), nullptr) << "a destroyed target is no follow-up";
}

}  // namespace
}  // namespace quillo::platform::test
