/*
 * Checks the life of a singleton that is a component in the scene: made on first use or claimed by
 * a component added by hand, kept through a scene unload, and given up when destroyed. AudioMgr is
 * the sample type; its count of Init calls shows whether an object took the role of the instance
 * or merely exists. The instance belongs to the type and not to a test, so tests here depend on
 * starting without one.
 */
#include "util/MonoSingleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo {
namespace {

class AudioMgr final : public MonoSingleton<AudioMgr> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class MonoSingletonTest : public test::ContextFixture {
protected:
    platform::Scene& scene() { return runtime().scene(); }
    // Looked up anew on each call because the root may not exist until the first instance is made.
    platform::SceneObject* Root() { return scene().Find(AudioMgr::ROOT_NAME); }
    // As a member it records from before the test body starts, so a test that counts entries also
    // notices messages from its own setup steps.
    test::LogCapture log;
};

TEST_F(MonoSingletonTest, InstanceCreatesANamedObjectUnderThePersistentRootOnce) {
    EXPECT_FALSE(AudioMgr::HasInstance());
    AudioMgr& first = AudioMgr::Instance();
    AudioMgr& again = AudioMgr::Instance();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.inits, 1);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->name(), "SingletonRoot");
    // Persistence of the root is what carries the singletons beneath it through UnloadScene.
    EXPECT_TRUE(scene().IsPersistent(Root()));
    EXPECT_EQ(first.sceneObject().name(), "AudioMgr");
    EXPECT_EQ(first.sceneObject().parent(), Root());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(MonoSingletonTest, TheInstanceSurvivesAScreenSwitch) {
    AudioMgr& instance = AudioMgr::Instance();
    scene().CreateObject("MainScene");
    scene().UnloadScene();
    // The address has to be compared, since a replacement made after the unload would also have an
    // Init count of 1.
    EXPECT_EQ(AudioMgr::Existing(), &instance);
    EXPECT_EQ(instance.inits, 1);
}

TEST_F(MonoSingletonTest, ASecondComponentLogsTheDuplicateAndLeavesTheFirstAsTheInstance) {
    AudioMgr& first = AudioMgr::Instance();
    platform::SceneObject* elsewhere = scene().CreateObject("Elsewhere");
    // The duplicate is still added and returned to the caller; it only goes without Init and
    // without the move.
    AudioMgr* second = elsewhere->AddComponent<AudioMgr>();
    EXPECT_EQ(AudioMgr::Existing(), &first);
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(second->sceneObject().parent(), nullptr);  // not moved under the root
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, platform::LogType::Error);
    EXPECT_EQ(log.entries[0].text, "Singleton duplicated class:AudioMgr");
    // Destroying the duplicate leaves the instance in place.
    scene().DestroyImmediate(second);
    EXPECT_EQ(AudioMgr::Existing(), &first);
}

TEST_F(MonoSingletonTest, AComponentAddedWhileThereIsNoInstanceBecomesItAndMovesUnderTheRoot) {
    platform::SceneObject* object = scene().CreateObject("Placed");
    // Nothing calls Instance first, so adding the component must be enough to claim the role and
    // run Init.
    AudioMgr* placed = object->AddComponent<AudioMgr>();
    EXPECT_EQ(AudioMgr::Existing(), placed);
    EXPECT_EQ(placed->inits, 1);
    EXPECT_EQ(object->parent(), Root());
    // The whole object moves and not just its component: Placed now hangs below SingletonRoot,
    // which is the single root object left.
    EXPECT_EQ(scene().RootCount(), 1u);
    scene().UnloadScene();
    EXPECT_EQ(AudioMgr::Existing(), placed);
}

TEST_F(MonoSingletonTest, DestroyingTheInstanceClearsItAndTheNextUseMakesANewOne) {
    AudioMgr::Instance().Dispose();
    EXPECT_TRUE(AudioMgr::HasInstance());  // Dispose takes effect at the end of the frame
    // Step carries the frame to its end, where the pending destruction happens.
    runtime().Step();
    EXPECT_FALSE(AudioMgr::HasInstance());
    // The root outlives its singleton, and the next instance is placed beneath it.
    EXPECT_EQ(Root()->ChildCount(), 0u);
    AudioMgr& fresh = AudioMgr::Instance();
    EXPECT_EQ(fresh.inits, 1);
    EXPECT_EQ(Root()->ChildCount(), 1u);
}

TEST_F(MonoSingletonTest, ARootObjectNamedSingletonRootIsReusedAndMadePersistent) {
    // The name alone makes this object the root. Creating the instance must also mark it
    // persistent, or the singleton would be lost with the next unload.
    platform::SceneObject* existing = scene().CreateObject("SingletonRoot");
    AudioMgr& instance = AudioMgr::Instance();
    EXPECT_EQ(instance.sceneObject().parent(), existing);
    EXPECT_TRUE(scene().IsPersistent(existing));
}

}  // namespace
}  // namespace quillo
