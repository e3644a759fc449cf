/*
 * Covers ActionExtend::InvokeSafe, which calls a Callback or std::function, passes its result
 * back, and gives a default value when there is nothing to call. A Callback can be tied to an
 * owning component or object, and is skipped once that owner is destroyed. The fixture supplies
 * one object with one Dialog; the owner tests bind callbacks first, destroy something, and only
 * then invoke.
 */
#include "util/ActionExtend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {

class Dialog final : public platform::Component {
public:
    // Returns double the value but adds up the plain one, so an argument of 5 gives result 10 and
    // received 5, and the two effects can be checked apart.
    int OnResult(int value) {
        received += value;
        return value * 2;
    }
    int received = 0;
};

class InvokeSafeTest : public test::ContextFixture {
protected:
    platform::Scene& scene() { return runtime().scene(); }
    // Members are initialised in the order they are declared, so object has to stay above dialog,
    // which is added to it.
    platform::SceneObject* object = scene().CreateObject("Dialog");
    Dialog* dialog = object->AddComponent<Dialog>();
    int calls = 0;
};

TEST_F(InvokeSafeTest, AnAbsentCallbackGivesTheEmptyResult) {
    EXPECT_EQ(ActionExtend::InvokeSafe(Callback<int(int)>(), 3), 0);
    EXPECT_EQ(ActionExtend::InvokeSafe(Callback<std::string()>(nullptr)), "");
    // Calling an empty std::function directly would throw std::bad_function_call; here it has to
    // give a zero int instead.
    EXPECT_EQ(ActionExtend::InvokeSafe(std::function<int(int, int)>(), 1, 2), 0);
    // Has no result to compare: the test passes if the call simply returns.
    ActionExtend::InvokeSafe(Callback<void()>());
}

TEST_F(InvokeSafeTest, CallsWithZeroToTwoArgumentsAndReturnsTheResult) {
    ActionExtend::InvokeSafe(Callback<void()>([this] { ++calls; }));
    EXPECT_EQ(ActionExtend::InvokeSafe(Callback<int(int)>([](int a) { return a + 1; }), 41), 42);
    EXPECT_EQ(ActionExtend::InvokeSafe(Callback<std::string(std::string, int)>(
                                           [](std::string s, int n) { return s + std::to_string(n); }),
                                       "succ", 2),
              "succ2");
    EXPECT_EQ(
        ActionExtend::InvokeSafe(std::function<int(int, int)>([](int a, int b) { return a * b; }), 6, 7), 42);
    EXPECT_EQ(calls, 1);
}

// The destroy step runs between binding and invoking; called says whether the callbacks are still
// expected to run afterwards.
struct OwnerCase {
    const char* name;
    void (*destroy)(platform::Scene& scene, platform::SceneObject* object, Dialog* dialog,
                    platform::Runtime& rt);
    bool called;
};

class InvokeSafeOwnerTest : public InvokeSafeTest, public testing::WithParamInterface<OwnerCase> {};

TEST_P(InvokeSafeOwnerTest, SkipsACallbackWhoseOwnerIsGone) {
    Callback<void(int)> ownedByComponent(dialog, [this](int v) { calls += v; });
    // The factor 10 keeps the two owners apart in one counter: both running gives 1 + 10 = 11,
    // while a single one would leave 1 or 10.
    Callback<void(int)> ownedByObject(object, [this](int v) { calls += 10 * v; });
    auto member = Callback<int(int)>::Member(dialog, &Dialog::OnResult);

    GetParam().destroy(scene(), object, dialog, runtime());

    ActionExtend::InvokeSafe(ownedByComponent, 1);
    ActionExtend::InvokeSafe(ownedByObject, 1);
    int result = ActionExtend::InvokeSafe(member, 5);
    if (GetParam().called) {
        EXPECT_EQ(calls, 11);
        EXPECT_EQ(result, 10);
        // The dialog may be read only in this branch; in the other cases it has been destroyed and
        // the pointer dangles.
        EXPECT_EQ(dialog->received, 5);
    } else {
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(result, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvokeSafeOwnerTest,
    testing::Values(
        OwnerCase{"Alive", [](platform::Scene&, platform::SceneObject*, Dialog*, platform::Runtime&) {},
                  true},
        OwnerCase{"ObjectDestroyedAtOnce",
                  [](platform::Scene& s, platform::SceneObject* o, Dialog*, platform::Runtime&) {
                      s.DestroyImmediate(o);
                  },
                  false},
        OwnerCase{"ObjectDestroyedAtTheEndOfTheFrame",
                  [](platform::Scene& s, platform::SceneObject* o, Dialog*, platform::Runtime& rt) {
                      s.Destroy(o);
                      // Destroy only schedules the removal, so a frame has to end before the owner
                      // counts as gone.
                      rt.Step();
                  },
                  false},
        OwnerCase{
            "ScreenSwitched",
            [](platform::Scene& s, platform::SceneObject*, Dialog*, platform::Runtime&) { s.UnloadScene(); },
            false}),
    [](const auto& p) { return p.param.name; });

TEST_F(InvokeSafeTest, OnlyTheDestroyedComponentsCallbacksAreSkipped) {
    // Two Dialogs on one object: destroying the first leaves the object and the second alive. A
    // total of 100, not 101 or 0, shows that ownership is tracked per component.
    Dialog* other = object->AddComponent<Dialog>();
    Callback<void()> ownedByDialog(dialog, [this] { calls += 1; });
    Callback<void()> ownedByOther(other, [this] { calls += 100; });
    scene().DestroyImmediate(dialog);
    ActionExtend::InvokeSafe(ownedByDialog);
    ActionExtend::InvokeSafe(ownedByOther);
    EXPECT_EQ(calls, 100);
    EXPECT_TRUE(ownedByDialog.IsOwnerDestroyed());
}

TEST_F(InvokeSafeTest, ANullOwnerMeansNoOwner) {
    // The cast gives the null an owner's type. A null owner counts as having none, which differs
    // from an owner that was destroyed: the callback runs.
    Callback<void()> unowned(static_cast<const platform::Object*>(nullptr), [this] { ++calls; });
    EXPECT_FALSE(unowned.HasOwner());
    ActionExtend::InvokeSafe(unowned);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quillo
