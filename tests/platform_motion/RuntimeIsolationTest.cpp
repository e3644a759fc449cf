// Two runtimes in one process: each has its own log, contact world and spline system, and neither sees
// what happens in the other.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/fx/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactWorld.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/spline/SplineSystem.h"
#include "support/LogCapture.h"

namespace quillo::platform::test {
namespace {

using quillo::test::LogCapture;

// Writes through the Log facade every frame, as code that does not know its runtime would.
class FacadeWriter : public Component {
public:
    explicit FacadeWriter(std::string text) : _text(std::move(text)) {}
    void Update(float) override { Log::Warning(_text); }

private:
    std::string _text;
};

// Names every contact its object hears.
class ContactNames : public Component, public IContactListener {
public:
    explicit ContactNames(std::vector<std::string>* heard) : _heard(heard) {}
    void OnContactEnter(BoxCollider& own, BoxCollider& other) override {
        _heard->push_back(own.sceneObject().name() + " enter " + other.sceneObject().name());
    }
    void OnContactExit(BoxCollider&, BoxCollider&) override {}

private:
    std::vector<std::string>* _heard;
};

struct World {
    BoxCollider* Box(const std::string& name) {
        SceneObject* o = runtime->scene().CreateObject(name);
        o->AddComponent<ContactNames>(&contacts);
        return o->AddComponent<BoxCollider>("TrainBox", glm::vec3(0.6f));
    }
    SplineController* Body(const std::string& name) {
        auto* spline = runtime->scene().CreateObject(name + ".track")->AddComponent<Spline>();
        spline->AddPoint({0, 0, 0});
        spline->AddPoint({10, 0, 0});
        auto* c = runtime->scene().CreateObject(name)->AddComponent<SplineController>();
        c->SetSpeed(6.0f);
        c->SetSpline(spline, 0.0f);
        return c;
    }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    std::vector<std::string> contacts;
};

TEST(RuntimeIsolation, EachRuntimeHearsOnlyItsOwnLog) {
    World a, b;
    const LogCapture logA(a.runtime->log());
    const LogCapture logB(b.runtime->log());

    // A component that knows its runtime.
    auto* animator = a.runtime->scene().CreateObject("Arrow")->AddComponent<Animator>();
    EXPECT_FALSE(animator->Play("jump"));
    ASSERT_EQ(logA.entries.size(), 1u);
    EXPECT_TRUE(logB.entries.empty());

    // The facade reaches the runtime that runs the frame.
    a.runtime->scene().CreateObject("writerA")->AddComponent<FacadeWriter>("from a");
    b.runtime->scene().CreateObject("writerB")->AddComponent<FacadeWriter>("from b");
    a.runtime->Step();
    b.runtime->Step();
    EXPECT_EQ(logA.Texts().back(), "from a");
    EXPECT_EQ(logB.Texts(), std::vector<std::string>{"from b"});
    EXPECT_EQ(logA.entries.size(), 2u);

    // Switches are per runtime too: silencing one leaves the other writing.
    a.runtime->log().SetEnabled(false);
    a.runtime->Step();
    b.runtime->Step();
    EXPECT_EQ(logA.entries.size(), 2u);
    EXPECT_EQ(logB.entries.size(), 2u);

    // Between frames the facade reaches whatever logger the caller bound, neither runtime's.
    EXPECT_EQ(Log::Current(), nullptr);
    Logger tool;
    const LogCapture toolLog(tool);
    {
        const LogScope bound(tool);
        Log::Warning("from the tool");
    }
    EXPECT_EQ(toolLog.Texts(), std::vector<std::string>{"from the tool"});
    EXPECT_EQ(logA.entries.size(), 2u);
    EXPECT_EQ(logB.entries.size(), 2u);
}

TEST(RuntimeIsolation, ABoundLoggerIsRestoredAfterAFrameAndDroppedWhenItGoes) {
    Logger outer;
    const LogScope scope(outer);
    {
        World a;
        a.runtime->Step();
        EXPECT_EQ(Log::Current(), &outer) << "a frame puts back the logger bound before it";
        auto inner = std::make_unique<Logger>();
        Log::Bind(inner.get());
        inner.reset();
        EXPECT_EQ(Log::Current(), nullptr) << "a logger that goes away never stays bound";
        Log::Bind(&outer);
    }
    EXPECT_EQ(Log::Current(), &outer);
}

TEST(RuntimeIsolation, CollidersOfTwoRuntimesNeverTouch) {
    World a, b;
    a.Box("a1");
    a.Box("a2");
    b.Box("b1");  // at the same place as both boxes of a
    a.runtime->Step();
    b.runtime->Step();
    EXPECT_EQ(a.contacts, (std::vector<std::string>{"a1 enter a2", "a2 enter a1"}));
    EXPECT_TRUE(b.contacts.empty());
    ASSERT_NE(ContactWorld::Find(*a.runtime), nullptr);
    EXPECT_NE(ContactWorld::Find(*a.runtime), ContactWorld::Find(*b.runtime));
    EXPECT_EQ(ContactWorld::Find(*a.runtime)->colliderCount(), 2u);
    EXPECT_EQ(ContactWorld::Find(*b.runtime)->colliderCount(), 1u);
}

TEST(RuntimeIsolation, EachRuntimeMovesOnlyItsOwnControllers) {
    World a, b;
    EXPECT_EQ(SplineSystem::Find(*a.runtime), nullptr) << "made with the first controller";
    SplineController* carA = a.Body("carA");
    SplineController* carB = b.Body("carB");
    a.runtime->RunFrames(10);
    EXPECT_NEAR(carA->position(), 1.0f, 1e-4f);
    EXPECT_EQ(carB->position(), 0.0f);
    b.runtime->RunFrames(5);
    EXPECT_NEAR(carB->position(), 0.5f, 1e-4f);
    EXPECT_NEAR(carA->position(), 1.0f, 1e-4f);
    EXPECT_EQ(SplineSystem::Of(*a.runtime).controllerCount(), 1u);
    EXPECT_EQ(SplineSystem::Of(*b.runtime).controllerCount(), 1u);

    // One runtime going away leaves the other's system working.
    a.runtime.reset();
    b.runtime->RunFrames(5);
    EXPECT_NEAR(carB->position(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace quillo::platform::test
