/*
 * Runs box colliders through whole frames and compares the ordered list of enter and exit calls
 * their listeners hear. MakeBox gives its object a recorder, and the recorders of a test write
 * into the one log of the fixture, so the order of calls across objects is checked along with
 * their content. Contacts are worked out during a runtime step: moving a collider or turning it
 * off shows in the log only after the next step. Where a test does not clear the log, the expected
 * list includes the earlier calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactWorld.h"
#include "platform/spline/SplineController.h"

namespace quillo::platform::test {
namespace {

using ContactLog = std::vector<std::string>;

// Writes "<own object> enter <other object>" (or exit) for every contact its object hears.
class ContactRecorder : public Component, public IContactListener {
public:
    explicit ContactRecorder(ContactLog* log) : _log(log) {}
    void OnContactEnter(BoxCollider& own, BoxCollider& other) override {
        _log->push_back(own.sceneObject().name() + " enter " + other.sceneObject().name());
    }
    void OnContactExit(BoxCollider& own, BoxCollider& other) override {
        _log->push_back(own.sceneObject().name() + " exit " + other.sceneObject().name());
    }

private:
    ContactLog* _log;
};

class ContactTest : public MotionTest {
protected:
    // A listening object with a box collider, at a world position and Euler rotation.
    BoxCollider* MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(0.6f),
                         glm::vec3 euler = glm::vec3(0.0f), const std::string& tag = "TrainBox") {
        SceneObject* o = scene.CreateObject(name);
        o->SetLocalPosition(position);
        o->SetLocalEulerAngles(euler);
        o->AddComponent<ContactRecorder>(&log);
        // With the default size, two unturned boxes overlap when their centres are less than 0.6
        // apart in both x and y.
        return o->AddComponent<BoxCollider>(tag, size);
    }
    ContactLog log;
};

TEST_F(ContactTest, ANewOverlapIsReportedOnceToBothSidesInCreationOrder) {
    MakeBox("a", {0, 0, 0});
    BoxCollider* b = MakeBox("b", {5, 0, 0});
    MakeBox("c", {0.5f, 0, 0});
    BoxCollider* d = MakeBox("d", {5, 0, 0});
    runtime->Step();
    // b was made before c, yet the pair a-c comes first: pairs go by their earlier member, and
    // within a pair the earlier box hears first.
    EXPECT_EQ(log, (ContactLog{"a enter c", "c enter a", "b enter d", "d enter b"}));
    log.clear();
    runtime->RunFrames(3);
    EXPECT_TRUE(log.empty()) << "no repeat while they still overlap";

    d->sceneObject().SetLocalPosition({9, 0, 0});
    b->sceneObject().SetLocalPosition({0.3f, 0.3f, 0});
    runtime->Step();
    // b at (0.3, 0.3) is within 0.6 of a at x 0 and of c at x 0.5, so it gains two contacts while
    // it loses d. The ends are reported before the beginnings.
    EXPECT_EQ(log, (ContactLog{"b exit d", "d exit b", "a enter b", "b enter a", "b enter c", "c enter b"}));
}

TEST_F(ContactTest, OverlapIsJudgedOnTheTurnedBoxesInTheBoardPlane) {
    struct Case {
        const char* name;
        glm::vec3 position, size, euler;
        bool touches;
    };
    // Against a 1 x 1 box at the origin.
    const Case cases[] = {
        {"side by side, apart", {1.05f, 0, 0}, {1, 1, 1}, {}, false},
        {"edges that meet", {1.0f, 0, 0}, {1, 1, 1}, {}, false},
        {"just overlapping", {0.99f, 0, 0}, {1, 1, 1}, {}, true},
        // Turned 45 degrees: its enclosing rectangle reaches the box's corner region, the box does not.
        {"diamond off the corner", {1.15f, 1.15f, 0}, {1, 1, 1}, {0, 0, 45}, false},
        {"diamond onto the side", {1.15f, 0, 0}, {1, 1, 1}, {0, 0, 45}, true},
        // A car turned like the board's cars: local z (its length) lies along x, y toward the camera.
        {"long car along x", {0.9f, 0, 0}, {0.2f, 0.2f, 1.0f}, {0, 90, -90}, true},
        {"long car along y", {0.9f, 0, 0}, {0.2f, 0.2f, 1.0f}, {-90, 0, 0}, false},
        {"far apart in z", {0.2f, 0, 5}, {1, 1, 1}, {}, true},
    };
    // Two unturned unit boxes have half sizes adding up to 0.5 + 0.5 = 1, and a distance of
    // exactly 1 does not count. A diamond reaches 0.707 from its centre: at x 1.15 its tip lies at
    // 0.443, inside the side at 0.5. The long car at x 0.9 reaches back to 0.4 when it lies along
    // x, but only to 0.8 when it lies along y.
    BoxCollider* origin = MakeBox("origin", {0, 0, 0}, {1, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* other = MakeBox(c.name, c.position, c.size, c.euler);
        // Overlaps is asked directly, without running a frame, and must give the same answer from
        // either side.
        EXPECT_EQ(origin->Overlaps(*other), c.touches);
        EXPECT_EQ(other->Overlaps(*origin), c.touches);
        scene.DestroyImmediate(&other->sceneObject());
    }
}

TEST_F(ContactTest, CollidersThatCannotTouchNeverReportAndComeBackAsNew) {
    struct Case {
        const char* name;
        void (*off)(BoxCollider&);
        void (*on)(BoxCollider&);
    };
    const Case cases[] = {
        {"disabled collider", [](BoxCollider& c) { c.SetEnabled(false); },
         [](BoxCollider& c) { c.SetEnabled(true); }},
        {"inactive object", [](BoxCollider& c) { c.sceneObject().SetActive(false); },
         [](BoxCollider& c) { c.sceneObject().SetActive(true); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        BoxCollider* a = MakeBox("a", {0, 0, 0});
        BoxCollider* b = MakeBox("b", {0.2f, 0, 0});
        k.off(*b);
        runtime->RunFrames(2);
        EXPECT_TRUE(log.empty());
        k.on(*b);
        runtime->Step();
        EXPECT_EQ(log, (ContactLog{"a enter b", "b enter a"}));
        // Off while still overlapping: the other side hears it end; on again, it is new again.
        log.clear();
        k.off(*b);
        runtime->Step();
        EXPECT_EQ(log, (ContactLog{"a exit b"}));
        k.on(*b);
        runtime->Step();
        // The exit line is still there from the step before, as the log was not cleared in
        // between.
        EXPECT_EQ(log, (ContactLog{"a exit b", "a enter b", "b enter a"}));
        scene.DestroyImmediate(&a->sceneObject());
        scene.DestroyImmediate(&b->sceneObject());
    }
}

TEST_F(ContactTest, LeavingAndComingBackIsANewContact) {
    MakeBox("a", {0, 0, 0});
    BoxCollider* b = MakeBox("b", {0.2f, 0, 0});
    runtime->Step();
    b->sceneObject().SetLocalPosition({3, 0, 0});
    runtime->Step();
    b->sceneObject().SetLocalPosition({0.1f, 0, 0});
    runtime->Step();
    EXPECT_EQ(log, (ContactLog{"a enter b", "b enter a", "a exit b", "b exit a", "a enter b", "b enter a"}));
}

// Turns its own collider off on its first contact.
class Shy : public Component, public IContactListener {
public:
    void OnContactEnter(BoxCollider& own, BoxCollider&) override {
        ++heard;
        // This runs in the middle of the contact pass, so reports still to come in the same pass
        // must take the change into account.
        own.SetEnabled(false);
    }
    int heard = 0;
};

TEST_F(ContactTest, AListenerThatTurnsAColliderOffStopsTheReportsInvolvingIt) {
    BoxCollider* a = MakeBox("a", {0, 0, 0});
    MakeBox("b", {0.2f, 0, 0});
    MakeBox("c", {-0.2f, 0, 0});
    // Shy is added after the recorder, which writes "a enter b" before Shy turns the collider off.
    // That drops b's half of the pair and the whole pair a-c.
    Shy* shy = a->sceneObject().AddComponent<Shy>();
    runtime->Step();
    EXPECT_EQ(shy->heard, 1);
    // a heard the contact with b first and went away: b and c still meet each other.
    EXPECT_EQ(log, (ContactLog{"a enter b", "b enter c", "c enter b"}));
}

TEST_F(ContactTest, DisabledListenersAreNotCalledAndDestroyedCollidersAreForgotten) {
    BoxCollider* a = MakeBox("a", {0, 0, 0});
    BoxCollider* b = MakeBox("b", {0.2f, 0, 0});
    a->sceneObject().GetComponent<ContactRecorder>()->SetEnabled(false);
    runtime->Step();
    EXPECT_EQ(log, (ContactLog{"b enter a"}));
    ContactWorld& world = ContactWorld::Of(*runtime);
    // The pair is tracked although a's listener was off: a disabled listener misses the call, not
    // the contact.
    EXPECT_TRUE(world.Touching(*a, *b));
    EXPECT_EQ(world.colliderCount(), 2u);
    scene.DestroyImmediate(&b->sceneObject());
    runtime->Step();
    EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(ContactTest, ContactsSeeWhereTheControllersMovedTheBodiesThisFrame) {
    Spline* s = MakeSpline("s", {{0, 0, 0}, {5, 0, 0}});
    BoxCollider* car = MakeBox("car", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    auto* c = car->sceneObject().AddComponent<SplineController>();
    c->SetSpeed(6.0f);
    c->SetSpline(s, 0.0f);
    MakeBox("button", {1.0f, 0, 0}, {0.2f, 0.2f, 0.2f}, {}, "Button")->SetTrigger(true);
    // The boxes first overlap when the car is past 0.8: at 0.1 per frame, during frame 9.
    runtime->RunFrames(8);
    EXPECT_TRUE(log.empty());
    runtime->Step();
    // The report comes in frame 9 itself because the contact pass runs after the controllers. If
    // it ran before them, it would see the car at 0.8 and report one frame later.
    EXPECT_EQ(log, (ContactLog{"car enter button", "button enter car"}));
}

}  // namespace
}  // namespace quillo::platform::test
