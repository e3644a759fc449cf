// The view-model components over a registry key: the comparisons as a table, the show-hide result, the
// label's first value, its count from the old value to the new one, and the registry's bookkeeping.

#include <gtest/gtest.h>

#include <string>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "support/ContextFixture.h"
#include "vm/VMComponents.h"
#include "vm/VMManager.h"

namespace quillo::test {
namespace {

using platform::SceneObject;

// Each row puts its value on the left of the operand 5, so {"<", 4} asks 4 < 5. The last three
// rows use strings outside the six operators and must judge false, even "=" on equal values.
TEST(VMComparisonInt, JudgesByItsOperator) {
    struct Case {
        const char* op;
        std::int32_t value;
        bool result;
    };
    // Against the operand 5.
    const Case cases[] = {
        {"==", 5, true}, {"==", 4, false}, {">", 6, true},   {">", 5, false}, {"<", 4, true},
        {"<", 5, false}, {">=", 5, true},  {">=", 4, false}, {"<=", 5, true}, {"<=", 6, false},
        {"!=", 4, true}, {"!=", 5, false}, {"", 5, false},   {"=", 5, false}, {"=>", 9, false},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the rows share one expectation.
        SCOPED_TRACE(testing::Message() << c.value << " " << c.op << " 5");
        EXPECT_EQ(VMComparisonInt(c.op, 5).Judge(c.value), c.result);
    }
}

class VMBindingTest : public ContextFixture {
protected:
    SceneObject& Part(const char* name) {
        SceneObject* o = runtime().scene().CreateObject(name);
        return *o;
    }
    // An object showing or hiding itself by a comparison of key.
    SceneObject& ShowHide(const char* key, const char* op, std::int32_t operand) {
        // VMShowHide gets no root here, so it acts on the object it sits on: a false result
        // deactivates the object this returns.
        SceneObject& o = Part("shown");
        o.AddComponent<VMComparisonInt>(op, operand);
        o.AddComponent<VMShowHide>();
        o.AddComponent<VMConditionInt>(key, true);
        return o;
    }
    void Step(int frames = 1) { runtime().RunFrames(frames); }
};

// With no provider set for "Gold" the conditions judge 0: 0 > 0 hides, 0 >= 0 shows, and the
// unknown operator "~" counts as false and hides.
TEST_F(VMBindingTest, WithoutAProviderAConditionSeesZeroOnce) {
    SceneObject& greater = ShowHide("Gold", ">", 0);
    SceneObject& atLeast = ShowHide("Gold", ">=", 0);
    SceneObject& odd = ShowHide("Gold", "~", 0);
    Step();
    EXPECT_FALSE(greater.activeSelf());
    EXPECT_TRUE(atLeast.activeSelf());
    EXPECT_FALSE(odd.activeSelf());
}

TEST_F(VMBindingTest, AShowHideResultActsOnItsRootAndFollowsChanges) {
    SceneObject& holder = Part("holder");
    SceneObject& mark = Part("mark");
    holder.AddComponent<VMComparisonInt>(">=", 3);
    holder.AddComponent<VMShowHide>(&mark);
    holder.AddComponent<VMConditionInt>("Stars", true);
    VMManager::SetProvider("Stars", [] { return 4; });
    Step();
    EXPECT_TRUE(mark.activeSelf());
    // The provider still answers 4, so the hiding must come from the new value passed here: 2 >= 3
    // is false. It takes effect within the call, with no frame run in between.
    VMManager::Changed("Stars", 4, 2);
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_TRUE(holder.activeSelf());
}

TEST_F(VMBindingTest, ALabelShowsItsFirstValueThenCountsToTheNext) {
    SceneObject& plain = Part("plain");
    auto* plainText = plain.AddComponent<platform::ui::Text>();
    plain.AddComponent<VMLabelInt>("Gold", true);
    SceneObject& formatted = Part("formatted");
    auto* formattedText = formatted.AddComponent<platform::ui::Text>();
    formatted.AddComponent<VMComparisonInt>(">", 10);
    formatted.AddComponent<VMShowHide>();
    formatted.AddComponent<VMLabelInt>("Gold", true, "x{0}");
    Step();
    EXPECT_EQ(plainText->text(), "0");
    EXPECT_EQ(formattedText->text(), "x0");
    EXPECT_FALSE(formatted.activeSelf());

    // The first value failed 0 > 10 and hid the label. Showing it by hand means that its state at
    // midway comes from this call and not from an earlier judgement.
    formatted.SetActive(true);
    VMManager::Changed("Gold", 0, 20);
    runtime().RunFor(VMLabelInt::kCountTime * 0.5);
    const int midway = std::stoi(plainText->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 20);
    EXPECT_TRUE(formatted.activeSelf()) << "judged once the count ends";
    // With the half already run this makes one and a half count times, well past the end, where 20
    // > 10 keeps the label shown.
    runtime().RunFor(VMLabelInt::kCountTime);
    EXPECT_EQ(plainText->text(), "20");
    EXPECT_EQ(formattedText->text(), "x20");
    EXPECT_TRUE(formatted.activeSelf());

    // Equal old and new values leave the text as it is.
    VMManager::Changed("Gold", 20, 20);
    EXPECT_EQ(plainText->text(), "20");
    // Counting down works the same way; the extra 0.05 carries the run past the end, where 5 > 10
    // fails and hides the label.
    VMManager::Changed("Gold", 20, 5);
    runtime().RunFor(VMLabelInt::kCountTime + 0.05);
    EXPECT_EQ(formattedText->text(), "x5");
    EXPECT_FALSE(formatted.activeSelf());
}

TEST_F(VMBindingTest, AComponentLeavesTheRegistryWhenDestroyed) {
    SceneObject& a = ShowHide("Key", ">", 0);
    SceneObject& b = ShowHide("Key", "<", 0);
    // Adding the condition is enough to register it, as no frame has run yet.
    EXPECT_EQ(VMManager::HandlerCount("Key"), 2u);
    runtime().scene().DestroyImmediate(&a);
    EXPECT_EQ(VMManager::HandlerCount("Key"), 1u);
    runtime().scene().DestroyImmediate(&b);
    // The key goes together with its last handler.
    EXPECT_FALSE(VMManager::HasKey("Key"));
    VMManager::Changed("Key", 0, 1);  // nobody left to call
    // Changed passed 1 as the new value, yet Get without a provider still gives 0: the registry
    // does not keep the value.
    EXPECT_EQ(VMManager::Get("Key"), 0);
}

}  // namespace
}  // namespace quillo::test
