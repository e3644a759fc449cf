/*
 * Follows bodies along splines frame by frame and checks where they are, which spline they are on
 * and which events they raise. In a frame a controller adds speed times time to its position, a
 * distance along the spline. When it passes an end it goes on to the follow-up point's spline with
 * the distance left over, places the body and then calls its listeners; with no follow-up it
 * clamps or loops. The fixture builds straight splines, joins them and records events in the order
 * they are raised across bodies. Most speeds are 6, which makes 0.1 per frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionFixture.h"
#include "platform/Transform.h"
#include "platform/spline/SplineController.h"
#include "platform/spline/SplineSystem.h"
#include "support/LogCapture.h"

namespace quillo::platform::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ControllerTest : public MotionTest {
protected:
    // A spline between two world points.
    Spline* Straight(const std::string& name, glm::vec3 from, glm::vec3 to) {
        return MakeSpline(name, {from, to});
    }
    // The end of a joins the start of b, the way a car's next curve is joined on.
    void Join(Spline* a, Spline* b) {
        // An ASSERT in a helper returns from the helper only, so the test itself goes on after a
        // failure here. The link is one way: nothing leads from b back to a.
        ASSERT_NE(SplineConnection::Create({Last(a), First(b)}), nullptr);
        Last(a)->SetFollowUp(First(b));
    }
    SplineController* MakeBody(const std::string& name, Spline* spline, float position, float speed) {
        SceneObject* body = scene.CreateObject(name);
        auto* c = body->AddComponent<SplineController>();
        c->SetSpeed(speed);
        // Setting the spline also places the body, so it stands at the given position before the
        // first frame.
        c->SetSpline(spline, position);
        return c;
    }
    // Records every spline-changed event as "<body>:<spline>@<position>".
    void Record(SplineController* c) {
        // Names and positions go into parallel vectors: entry i of one belongs to entry i of the
        // other. Bodies recorded in one test share them, which makes the order between bodies
        // visible.
        c->AddSplineChangedListener([this](SplineController& raised) {
            events.push_back(raised.sceneObject().name() + ":" + raised.spline()->sceneObject().name());
            eventPositions.push_back(raised.position());
        });
    }
    std::vector<std::string> events;
    std::vector<float> eventPositions;
};

TEST_F(ControllerTest, MovesAtItsSpeedInTheSplinesPhase) {
    Spline* s = Straight("s", {0, 0, 0}, {10, 0, 0});
    SplineController* c = MakeBody("car", s, 0.5f, 1.2f);
    std::vector<float> seenByTweens, seenByContacts;
    // The probes read the position in the phases before and after the controllers' own, so each
    // frame yields a value from both sides of the move. They hold references to locals, so frames
    // may run only while this test body is active.
    runtime->frameLoop().AddStep(FramePhase::Tweens, "probe",
                                 [&](const FrameTime&) { seenByTweens.push_back(c->position()); });
    runtime->frameLoop().AddStep(FramePhase::Contacts, "probe",
                                 [&](const FrameTime&) { seenByContacts.push_back(c->position()); });

    runtime->RunFrames(10);
    EXPECT_NEAR(c->position(), 0.5f + 1.2f * 10 * kFrame, 1e-5f);
    ExpectVecNear(c->sceneObject().position(), {0.7f, 0, 0});
    ASSERT_EQ(seenByTweens.size(), 10u);
    EXPECT_NEAR(seenByTweens[0], 0.5f, 1e-6f) << "the tweens run before the controllers";
    // The first frame adds 1.2 / 60 = 0.02 to the starting 0.5.
    EXPECT_NEAR(seenByContacts[0], 0.52f, 1e-6f) << "the contact pass sees where the bodies went";
}

TEST_F(ControllerTest, FollowUpCarriesOnWithTheDistanceLeftOver) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {1, 0, 0}, {2, 0, 0});
    Join(a, b);
    SplineController* c = MakeBody("car", a, 0.95f, 6.0f);  // 0.1 per frame
    glm::vec3 bodyAtEvent{};
    c->AddSplineChangedListener([&](SplineController& raised) {
        EXPECT_EQ(&raised, c);
        bodyAtEvent = raised.sceneObject().position();
    });
    Record(c);

    runtime->Step();
    EXPECT_EQ(c->spline(), b);
    // 0.95 + 0.1 = 1.05 on a spline of length 1 leaves 0.05 for the next one.
    EXPECT_NEAR(c->position(), 0.05f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"car:b"}));
    {
        SCOPED_TRACE("the body is placed before the event");
        ExpectVecNear(bodyAtEvent, {1.05f, 0, 0});
    }
    runtime->RunFrames(3);
    EXPECT_EQ(events.size(), 1u) << "one event per change of spline";
    EXPECT_NEAR(c->position(), 0.35f, 1e-5f);
}

TEST_F(ControllerTest, RunsAlongAChainOfPiecesAndStopsClampedAtTheEnd) {
    // A straight piece, a quarter turn and another straight piece, joined end to start.
    Spline* first = Straight("first", {-0.5f, 0, 0}, {0.5f, 0, 0});
    // The arc about (0.5, 0.5) runs from (0.5, 0) to (1, 0.5), which are the end of the first
    // piece and the start of the last.
    Spline* turn = MakeSpline("turn", QuarterArc({0.5f, 0.5f, 0}, 270.0f, 360.0f));
    Spline* last = Straight("last", {1, 0.5f, 0}, {1, 1.5f, 0});
    Join(first, turn);
    Join(turn, last);
    SplineController* c = MakeBody("car", first, 0.5f, 3.6f);
    Record(c);

    const float distance = 0.5f + kQuarterTurn + 1.0f;
    // The way is 0.5 + 0.785 + 1 = 2.285 and a frame covers 0.06. The cast rounds 38.09 down to 38
    // frames, or 2.28, so the car is still 0.005 short of the end, and the two frames that follow
    // carry it past.
    const int frames = static_cast<int>(distance / (3.6f * kFrame));  // just short of the end
    runtime->RunFrames(frames);
    EXPECT_EQ(c->spline(), last);
    EXPECT_FALSE(c->atEnd());
    EXPECT_NEAR(c->position(), 3.6f * kFrame * static_cast<float>(frames) - 0.5f - kQuarterTurn, 1e-4f);
    runtime->RunFrames(2);
    EXPECT_TRUE(c->atEnd());
    EXPECT_FLOAT_EQ(c->position(), 1.0f);
    ExpectVecNear(c->sceneObject().position(), {1, 1.5f, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"car:turn", "car:last"}));
}

TEST_F(ControllerTest, ClampedAtAnEndItGoesOnOnceAFollowUpAppears) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {1, 0, 0}, {2, 0, 0});
    SplineController* c = MakeBody("car", a, 0.9f, 6.0f);
    runtime->RunFrames(5);
    EXPECT_TRUE(c->atEnd());
    EXPECT_FLOAT_EQ(c->position(), 1.0f);
    Join(a, b);
    // The end is reached in the first of the five frames. The travel lost while clamped is not
    // saved up: this step brings only its own 0.1 onto b.
    runtime->Step();
    EXPECT_EQ(c->spline(), b);
    EXPECT_NEAR(c->position(), 0.1f, 1e-5f);
    EXPECT_FALSE(c->atEnd());
}

TEST_F(ControllerTest, LoopModeStartsOverAtTheOtherEnd) {
    // A full circle of radius 0.5 in one spline.
    Spline* ring = MakeSpline("ring", QuarterArc({0, 0, 0}, 0.0f, 360.0f, 5));
    // Five points at steps of 90 degrees put the last one on top of the first. The ring has no
    // follow-up, so the loop mode alone brings the body round.
    EXPECT_NEAR(ring->length(), 4 * kQuarterTurn, 1e-5f);
    SplineController* c = MakeBody("car", ring, 3.0f, 6.0f);
    c->SetEndMode(SplineEndMode::Loop);
    runtime->RunFrames(2);
    // Two frames lead to 3.2, past the length of 3.142, and the excess of 0.058 is kept as the new
    // position.
    EXPECT_NEAR(c->position(), 3.2f - 4 * kQuarterTurn, 1e-5f);
    EXPECT_FALSE(c->atEnd());
}

TEST_F(ControllerTest, PauseDisableAndInactivityEachHoldTheBody) {
    struct Case {
        const char* name;
        void (*hold)(SplineController&);
        void (*release)(SplineController&);
    };
    const Case cases[] = {
        {"pause", [](SplineController& c) { c.Pause(); }, [](SplineController& c) { c.Resume(); }},
        {"disable", [](SplineController& c) { c.SetEnabled(false); },
         [](SplineController& c) { c.SetEnabled(true); }},
        {"inactive object", [](SplineController& c) { c.sceneObject().SetActive(false); },
         [](SplineController& c) { c.sceneObject().SetActive(true); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Bodies of earlier cases stay in the scene and keep moving, so each case gets its own
        // spline and body.
        Spline* s = Straight(std::string("s-") + k.name, {0, 0, 0}, {10, 0, 0});
        SplineController* c = MakeBody(std::string("car-") + k.name, s, 1.0f, 6.0f);
        k.hold(*c);
        runtime->RunFrames(5);
        EXPECT_FLOAT_EQ(c->position(), 1.0f);
        k.release(*c);
        runtime->RunFrames(5);
        // Five frames of 0.1 after the release and nothing for the time held: there is no catching
        // up.
        EXPECT_NEAR(c->position(), 1.5f, 1e-5f);
    }
}

TEST_F(ControllerTest, PauseOutlastsDisableAndEnable) {
    SplineController* c = MakeBody("car", Straight("s", {0, 0, 0}, {10, 0, 0}), 1.0f, 6.0f);
    c->Pause();
    c->SetEnabled(false);
    c->SetEnabled(true);
    runtime->RunFrames(3);
    // Pausing and enabling are separate switches, and both must allow movement. Enabling must not
    // clear a pause.
    EXPECT_TRUE(c->paused());
    EXPECT_FLOAT_EQ(c->position(), 1.0f);
}

TEST_F(ControllerTest, SettingPositionOrSplinePlacesTheBodyAtOnce) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {0, 5, 0}, {0, 5.5f, 0});
    SceneObject* body = scene.CreateObject("car");
    auto* c = body->AddComponent<SplineController>();
    // The controller is disabled and no frame runs in this test, so the setters themselves must
    // move the body.
    c->SetEnabled(false);
    c->SetPosition(0.5f);  // before any spline: kept for the first one
    EXPECT_FLOAT_EQ(c->position(), 0.5f);
    c->SetSpline(a);
    ExpectVecNear(body->position(), {0.5f, 0, 0});
    c->SetSpline(b);
    // b is only 0.5 long, so the position carried over is exactly its end, at (0, 5.5, 0).
    EXPECT_FLOAT_EQ(c->position(), 0.5f) << "the position carries over, within the new spline";
    ExpectVecNear(body->position(), {0, 5.5f, 0});
    // A position before the start is clamped to 0, not refused.
    c->SetPosition(-2.0f);
    ExpectVecNear(body->position(), {0, 5, 0});
    c->SetPosition(0.25f);
    ExpectVecNear(body->position(), {0, 5.25f, 0});
    EXPECT_EQ(c->WorldDirection(), glm::vec3(0, 1, 0));
    {
        SCOPED_TRACE("a spline without points leaves the body where it is");
        c->SetSpline(MakeSpline("empty", {}));
        ExpectVecNear(body->position(), {0, 5.25f, 0});
    }
    c->SetSpline(b, 0.25f);

    quillo::test::LogCapture log(runtime->log());
    // Not a number and a negative speed are refused with one log entry each, and the former values
    // stay. The speed of 1 is the default, as this test sets no other.
    c->SetPosition(std::nanf(""));
    c->SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(c->position(), 0.25f);
    EXPECT_FLOAT_EQ(c->speed(), 1.0f);
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST_F(ControllerTest, ListenersMayStepInWhileTheEventRuns) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {1, 0, 0}, {2, 0, 0});
    // The bodies share these splines but differ in what their listener does. Those that start on a
    // reach b with 0.05 left over.
    Spline* c2 = Straight("c", {2, 0, 0}, {2.02f, 0, 0});  // shorter than a frame's travel
    Join(a, b);
    Join(b, c2);

    // Moving the body back ends the frame's movement there.
    SplineController* back = MakeBody("back", a, 0.95f, 6.0f);
    // The event finds the body at 0.05 and moves it to 0.03, where it must still be when the frame
    // ends.
    back->AddSplineChangedListener([](SplineController& c) { c.SetPosition(c.position() - 0.02f); });
    // Pausing holds the body where the event found it.
    SplineController* paused = MakeBody("paused", a, 0.95f, 6.0f);
    paused->AddSplineChangedListener([](SplineController& c) { c.Pause(); });
    // Removing listeners (its own and the next) during the event.
    SplineController* quiet = MakeBody("quiet", a, 0.95f, 6.0f);
    int heard = 0;
    quiet->AddSplineChangedListener([&](SplineController& c) {
        ++heard;
        // This empties the list while it is being walked, and the listener that is running is
        // itself among those removed. The walk has to survive that and must not call the second
        // one.
        c.RemoveAllSplineChangedListeners();
    });
    quiet->AddSplineChangedListener([&](SplineController&) { ADD_FAILURE() << "removed before its turn"; });
    // Destroying the body from inside the event.
    SplineController* doomed = MakeBody("doomed", b, 0.95f, 6.0f);
    doomed->AddSplineChangedListener(
        [this](SplineController& c) { scene.DestroyImmediate(&c.sceneObject()); });
    // The body crosses with 0.05 left onto a spline 0.02 long and is destroyed in the event, so
    // the controller must not be used for the rest of the move. The Ref turns false once its
    // target is gone; the plain pointer must not be used after the step.
    Ref<SplineController> doomedRef(doomed);

    runtime->Step();
    EXPECT_NEAR(back->position(), 0.03f, 1e-5f);
    EXPECT_EQ(back->spline(), b);
    EXPECT_NEAR(paused->position(), 0.05f, 1e-5f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(quiet->splineChangedListenerCount(), 0u);
    EXPECT_FALSE(doomedRef);
    runtime->RunFrames(2);
    EXPECT_NEAR(paused->position(), 0.05f, 1e-5f);
    // Losing its listeners does not stop the body: 0.05 from the crossing and two frames of 0.1
    // make 0.25.
    EXPECT_NEAR(quiet->position(), 0.25f, 1e-5f);
}

TEST_F(ControllerTest, PointsThatFollowUpToEachOtherAreCrossedOnce) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {1, 0, 0}, {2, 0, 0});
    Join(a, b);
    // Now the point where the body arrives has a follow-up back to the point it came from. Taking
    // it on arrival would send the body to and fro between a and b.
    First(b)->SetFollowUp(Last(a));  // both ways
    SplineController* c = MakeBody("car", a, 0.95f, 6.0f);
    Record(c);
    runtime->RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"car:b"}));
    EXPECT_NEAR(c->position(), 0.25f, 1e-5f);
}

TEST_F(ControllerTest, FollowUpToALastPointRunsBackward) {
    Spline* a = Straight("a", {0, 0, 0}, {1, 0, 0});
    Spline* b = Straight("b", {1, -1, 0}, {1, 0, 0});  // ends where a ends
    // Only the follow-up is set, without a connection, and that is enough for the controller to
    // cross.
    Last(a)->SetFollowUp(Last(b));
    SplineController* c = MakeBody("car", a, 0.95f, 6.0f);
    runtime->RunFrames(3);
    EXPECT_EQ(c->spline(), b);
    EXPECT_EQ(c->travel(), SplineTravel::Backward);
    // Entering at the last point, the position counts down from the length of 1: 0.95 after the
    // crossing, then 0.85 and 0.75. The body faces its travel, against the direction in which b's
    // points run.
    EXPECT_NEAR(c->position(), 0.75f, 1e-5f);
    ExpectVecNear(c->sceneObject().position(), {1, -0.25f, 0});
    ExpectVecNear(c->sceneObject().forward(), {0, -1, 0});
    runtime->RunFrames(10);
    EXPECT_TRUE(c->atEnd());
    // Going backward, the end is position 0. Ten frames cover 1.0, more than the 0.75 that is
    // left.
    EXPECT_FLOAT_EQ(c->position(), 0.0f);
}

TEST_F(ControllerTest, AFollowUpMayJumpToAnotherPlace) {
    // Like a tunnel pair: the mouth's curve ends in the middle of its cell and the way on starts in the
    // middle of the other tunnel's cell.
    Spline* in = Straight("in", {-0.5f, 0, 0}, {0, 0, 0});
    Spline* out = Straight("out", {4, 3, 0}, {4.5f, 3, 0});
    Join(in, out);
    SplineController* c = MakeBody("car", in, 0.45f, 6.0f);
    runtime->Step();
    EXPECT_EQ(c->spline(), out);
    // The gap between the two splines costs no travel: 0.45 + 0.1 passes the length of 0.5 by
    // 0.05, and that is all the body has moved along the way on.
    ExpectVecNear(c->sceneObject().position(), {4.05f, 3, 0});
}

TEST_F(ControllerTest, ControllersMoveInCreationOrder) {
    // Two routes of a junction end in one point that both follow up to the way on.
    Spline* routeA = Straight("routeA", {0, 0, 0}, {1, 0, 0});
    Spline* routeB = MakeSpline("routeB", QuarterArc({1, -0.5f, 0}, 180.0f, 90.0f));
    Spline* onward = Straight("onward", {1, 0, 0}, {2, 0, 0});
    ASSERT_NE(SplineConnection::Create({Last(routeA), Last(routeB), First(onward)}), nullptr);
    Last(routeA)->SetFollowUp(First(onward));
    Last(routeB)->SetFollowUp(First(onward));
    // Both bodies start 0.05 before the shared point, so they cross in the same frame and only the
    // order of update decides who is first. The controller made first runs on the spline made
    // second, which shows that the order of the splines plays no part.
    SplineController* second = MakeBody("made-first", routeB, routeB->length() - 0.05f, 6.0f);
    SplineController* first = MakeBody("made-second", routeA, 0.95f, 6.0f);
    Record(second);
    Record(first);
    runtime->Step();
    EXPECT_EQ(events, (std::vector<std::string>{"made-first:onward", "made-second:onward"}));
    EXPECT_NEAR(first->position(), 0.05f, 1e-5f);
    EXPECT_NEAR(second->position(), 0.05f, 1e-5f);
    EXPECT_EQ(SplineSystem::Of(*runtime).controllerCount(), 2u);
}

TEST_F(ControllerTest, ManualControllersMoveOnlyWhenStepped) {
    SplineController* c = MakeBody("car", Straight("s", {0, 0, 0}, {10, 0, 0}), 0.0f, 6.0f);
    c->SetUpdateMode(SplineUpdateMode::Manual);
    runtime->RunFrames(5);
    EXPECT_FLOAT_EQ(c->position(), 0.0f);
    // Step takes seconds: 0.5 s at speed 6 is 3 units in one move.
    c->Step(0.5f);
    EXPECT_FLOAT_EQ(c->position(), 3.0f);
}

TEST_F(ControllerTest, AControlPointMovedMidRunIsFollowed) {
    for (bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "caching" : "no caching");
        Spline* s = Straight(caching ? "cached" : "uncached", {0, 0, 0}, {1, 0, 0});
        SplineController* c = MakeBody(caching ? "a" : "b", s, 0.0f, 6.0f);
        c->SetCaching(caching);
        runtime->RunFrames(2);
        // The point is moved through its own scene object, not through the spline, so cached curve
        // data has to notice. The length stays 1, and the third frame leads to 0.3 up the y axis;
        // a stale curve would give (0.3, 0, 0).
        Last(s)->sceneObject().SetLocalPosition({0, 1, 0});  // now it runs up the y axis
        runtime->Step();
        ExpectVecNear(c->sceneObject().position(), {0, 0.3f, 0});
    }
}

// The rotation a body gets from its direction of travel is the one the board gives a car standing in
// that direction: forward along the track, up toward the camera.
TEST_F(ControllerTest, BodyFacesAlongTheTrackWithItsUpTowardTheCamera) {
    struct Case {
        const char* direction;
        glm::vec3 travel;
        glm::vec3 carEuler;
    };
    const Case cases[] = {
        {"Left", {-1, 0, 0}, {0, -90, 90}},
        {"Right", {1, 0, 0}, {0, 90, -90}},
        {"Up", {0, 1, 0}, {-90, 0, 0}},
        {"Down", {0, -1, 0}, {90, -90, 90}},
    };
    SceneObject* board = scene.CreateObject("board");
    // The offset keeps world and board positions apart, so a body placed without regard to its
    // parent or the spline's would fail the position check.
    board->SetLocalPosition({2, 1, -0.05f});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.direction);
        Spline* s = MakeSpline(k.direction, {-0.5f * k.travel, 0.5f * k.travel}, {}, board);
        SceneObject* body = scene.CreateObject(std::string("car") + k.direction, board);
        auto* c = body->AddComponent<SplineController>();
        c->SetSpeed(1.0f);
        c->SetSpline(s, 0.25f);
        runtime->Step();
        const glm::quat expected = EulerToQuat(k.carEuler);
        ExpectVecNear(body->forward(), k.travel);
        ExpectVecNear(body->up(), {0, 0, -1});
        // Forward and up are compared with plain vectors and right with the car's Euler angles,
        // which ties both descriptions of the rotation together.
        ExpectVecNear(body->right(), expected * glm::vec3(1, 0, 0));
        // The spline is 1 long and centred on the board's origin, so distance d lies at (d - 0.5)
        // * travel. One frame at speed 1 adds kFrame to the starting 0.25.
        ExpectVecNear(body->position(), board->TransformPoint((0.25f + kFrame - 0.5f) * k.travel));
    }
}

TEST_F(ControllerTest, BodyTurnsWithTheCurve) {
    Spline* turn =
        MakeSpline("turn", QuarterArc({0, 0, 0}, 180.0f, 270.0f));  // left edge round to the bottom
    SplineController* c = MakeBody("car", turn, 0.0f, 3.6f);
    // Twelve frames of 0.06 cover 0.72 of the arc's 0.785, so the body stays on the curve and is
    // compared with the tangent at its own position after each step.
    for (int i = 0; i < 12; ++i) {
        runtime->Step();
        ExpectVecNear(c->sceneObject().forward(), turn->TangentAt(c->position()));
        ExpectVecNear(c->sceneObject().up(), {0, 0, -1});
    }
}

}  // namespace
}  // namespace quillo::platform::test
