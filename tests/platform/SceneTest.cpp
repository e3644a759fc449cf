/*
 * Pins down the order in which scene objects, their components and the frame loop do their work.
 * Small components write their hook calls to a shared log; the tests change the scene, step a
 * headless runtime and compare the whole log, so a missing, extra or misplaced call fails. Some
 * hooks run inside the call that causes them, others wait for the next frame or for its end, and
 * the log is often cleared between steps to tell these apart. The last tests drive the frame loop
 * and the manual clock without any scene objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace quillo::platform {
namespace {

// Records every hook call as "<name>.<hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}

protected:
    void Awake() override { _log->push_back(_name + ".Awake"); }
    void OnEnable() override { _log->push_back(_name + ".OnEnable"); }
    void Start() override { _log->push_back(_name + ".Start"); }
    void Update(float) override { _log->push_back(_name + ".Update"); }
    void OnDisable() override { _log->push_back(_name + ".OnDisable"); }
    void OnDestroy() override { _log->push_back(_name + ".OnDestroy"); }

private:
    // Not owned: the vector must outlive the component, since OnDestroy writes to it as well.
    std::vector<std::string>* _log;
    std::string _name;
};

class SceneTest : public testing::Test {
protected:
    std::vector<std::string> log;  // outlives the runtime: destroy hooks still write to it
    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    // Refers into the runtime, so it has to be declared after it.
    Scene& scene = runtime->scene();
};

using Log = std::vector<std::string>;

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Recorder>(&log, "a");
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    runtime->RunFrames(2);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    log.clear();
    scene.Destroy(o);
    EXPECT_TRUE(log.empty()) << "Destroy waits for the end of the frame";
    runtime->Step();
    // The object is still alive during the frame, so it gets one more Update before it is taken
    // down.
    EXPECT_EQ(log, (Log{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectsAreNotEnabledOrUpdated) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    // Switched off before the component is added, so that Awake runs but OnEnable and Start are
    // held back until the parent is active again.
    parent->SetActive(false);
    child->AddComponent<Recorder>(&log, "c");
    runtime->Step();
    EXPECT_EQ(log, (Log{"c.Awake"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    runtime->Step();
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
    log.clear();
    parent->SetActive(false);
    // Switching off takes effect inside the call; no frame has to pass.
    EXPECT_EQ(log, (Log{"c.OnDisable"}));
}

TEST_F(SceneTest, DisabledComponentKeepsItsObjectRunning) {
    SceneObject* o = scene.CreateObject("o");
    auto* a = o->AddComponent<Recorder>(&log, "a");
    auto* b = o->AddComponent<Recorder>(&log, "b");
    a->SetEnabled(false);
    // Drops the hooks of adding and disabling, leaving what the frame itself calls.
    log.clear();
    runtime->Step();
    EXPECT_EQ(log, (Log{"b.Start", "b.Update"}));
    (void)b;
}

TEST_F(SceneTest, WeakReferencesEmptyOnDestruction) {
    SceneObject* o = scene.CreateObject("o");
    auto* c = o->AddComponent<Recorder>(&log, "a");
    Ref<SceneObject> objectRef = o;
    Ref<Recorder> componentRef = c;
    scene.Destroy(o);
    EXPECT_TRUE(objectRef) << "alive until the end of the frame";
    runtime->Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(objectRef.IsDestroyed());
}

TEST_F(SceneTest, DestroyImmediateTakesTheSubtreeAtOnce) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* child = scene.CreateObject("child", root);
    child->AddComponent<Recorder>(&log, "c");
    Ref<SceneObject> childRef = child;
    scene.DestroyImmediate(root);
    EXPECT_FALSE(childRef);
    // All four hooks have run without a frame: the teardown happens inside DestroyImmediate, for
    // children as well.
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* o = scene.CreateObject("o");
    auto* c = o->AddComponent<Recorder>(&log, "a");
    scene.DestroyImmediate(c);
    EXPECT_TRUE(o->IsAlive());
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, PersistentRootsSurviveUnload) {
    SceneObject* keep = scene.CreateObject("SingletonRoot");
    scene.MarkPersistent(keep);
    // A weak reference rather than a plain pointer, because unloading destroys this object and the
    // test asks about it afterwards.
    Ref<SceneObject> gone = scene.CreateObject("screen");
    scene.UnloadScene();
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene.Find("SingletonRoot"), keep);
}

TEST_F(SceneTest, FindsChildrenByNameAndPath) {
    SceneObject* root = scene.CreateObject("Root");
    SceneObject* a = scene.CreateObject("A", root);
    SceneObject* b = scene.CreateObject("B", a);
    EXPECT_EQ(root->Find("A"), a);
    EXPECT_EQ(root->Find("A/B"), b);
    // Find looks for each part of the path among direct children, so a grandchild needs "A/B" or
    // FindDeep.
    EXPECT_EQ(root->Find("B"), nullptr);
    EXPECT_EQ(root->FindDeep("B"), b);
    EXPECT_EQ(scene.Find("Root/A/B"), b);
    EXPECT_EQ(b->SiblingIndex(), 0u);
}

TEST_F(SceneTest, ChildrenKeepTheirOrder) {
    SceneObject* root = scene.CreateObject("Root");
    for (const char* n : {"a", "b", "c"})
        scene.CreateObject(n, root);
    // Moving the first child to the end turns a, b, c into b, c, a.
    root->Child(0)->SetAsLastSibling();
    EXPECT_EQ(root->Child(0)->name(), "b");
    EXPECT_EQ(root->Child(2)->name(), "a");
}

TEST_F(SceneTest, WorldTransformComposesParents) {
    SceneObject* parent = scene.CreateObject("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    SceneObject* child = scene.CreateObject("c", parent);
    child->SetLocalPosition({1, 0, 0});
    // The parent's quarter turn about z carries the child's (1, 0, 0) to (0, 1, 0); adding the
    // parent's (10, 0, 0) gives (10, 1, 0).
    const glm::vec3 p = child->position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    // This sets the world position, so the parent's offset and turn have to be undone to find the
    // local one.
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(child->position()), 0, 1e-5);
    // Reparenting with worldPositionStays keeps the world position.
    SceneObject* other = scene.CreateObject("o");
    other->SetLocalPosition({5, 5, 5});
    child->SetParent(other, true);
    EXPECT_NEAR(glm::length(child->position()), 0, 1e-5);
}

TEST_F(SceneTest, ReparentingUnderInactiveParentDisables) {
    SceneObject* off = scene.CreateObject("off");
    off->SetActive(false);
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Recorder>(&log, "a");
    log.clear();
    o->SetParent(off);
    // The object's own switch is untouched; moving it below an inactive parent is enough to
    // disable its components, at once.
    EXPECT_EQ(log, (Log{"a.OnDisable"}));
}

TEST_F(SceneTest, ActivityFollowsEveryAncestorThroughMovesAndSwitches) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    SceneObject* c = scene.CreateObject("c", b);
    SceneObject* other = scene.CreateObject("other");
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // Leaves the inactive branch, so c becomes active although a is still off.
    c->SetParent(other);
    EXPECT_TRUE(c->activeInHierarchy());
    SceneObject* d = scene.CreateObject("d", b);  // born under an inactive ancestor
    EXPECT_FALSE(d->activeInHierarchy());
    // Moving b takes d along, so activity has to be worked out again for the whole subtree, not
    // just for the moved object.
    b->SetParent(other);
    EXPECT_TRUE(d->activeInHierarchy());
    // other now holds c directly and d through b, so one switch turns off both.
    other->SetActive(false);
    EXPECT_FALSE(d->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(d->activeSelf());
}

// A component that destroys another object from its Update, and adds a new one.
class Spawner : public Component {
public:
    Spawner(std::vector<std::string>* log, Ref<SceneObject> victim) : _log(log), _victim(victim) {}

protected:
    void Update(float) override {
        // The weak reference gives null once the victim is gone, so later frames do not destroy it
        // again.
        if (SceneObject* v = _victim.Get()) scene().Destroy(v);
        if (!_spawned) {
            // Spawns once; without the flag each frame would add another "late" object.
            _spawned = true;
            scene().CreateObject("late")->AddComponent<Recorder>(_log, "late");
        }
    }

private:
    std::vector<std::string>* _log;
    Ref<SceneObject> _victim;
    bool _spawned = false;
};

TEST_F(SceneTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    SceneObject* victim = scene.CreateObject("victim");
    victim->AddComponent<Recorder>(&log, "v");
    scene.CreateObject("spawner")->AddComponent<Spawner>(&log, victim);
    log.clear();
    runtime->Step();
    // The victim was added first and has its Update before the spawner asks for its destruction.
    // The new component wakes at once, but its Start and Update wait for the next frame; the
    // victim is taken down at the end of this one.
    EXPECT_EQ(log, (Log{"v.Start", "v.Update", "late.Awake", "late.OnEnable", "v.OnDisable", "v.OnDestroy"}));
    log.clear();
    runtime->Step();
    EXPECT_EQ(log, (Log{"late.Start", "late.Update"}));
}

// Starts like a Recorder but leaves Update alone, so it leaves the update pass after its first one.
class StartOnly : public Component {
public:
    explicit StartOnly(Log* log) : _log(log) {}

protected:
    void Start() override { _log->push_back("s.Start"); }

private:
    Log* _log;
};

// Leaves the pass until it is told to work, and again once it has worked twice.
class Intermittent : public Component {
public:
    // Leaves the pass in the constructor already, so a new one does not update until Wake is
    // called.
    Intermittent(Log* log, std::string name) : _log(log), _name(std::move(name)) { SkipFrameUpdates(); }
    void Wake() { ResumeFrameUpdates(); }

protected:
    void Update(float) override {
        _log->push_back(_name + ".Update");
        // Counts over the whole lifetime: after runs 2, 4 and so on it leaves the pass, so each
        // Wake from rest is good for two updates.
        if (++_runs % 2 == 0) SkipFrameUpdates();
    }

private:
    Log* _log;
    std::string _name;
    int _runs = 0;
};

TEST_F(SceneTest, OnlyComponentsThatUpdateStayInTheUpdatePass) {
    SceneObject* o = scene.CreateObject("o");
    auto* sleeper = o->AddComponent<Intermittent>(&log, "i");
    o->AddComponent<StartOnly>(&log);
    o->AddComponent<Recorder>(&log, "r");
    log.clear();
    runtime->RunFrames(2);
    // The sleeper has no entry at all, and the component without an Update shows just its Start;
    // the recorder runs in both frames.
    EXPECT_EQ(log, (Log{"s.Start", "r.Start", "r.Update", "r.Update"}));

    // Woken, it runs after the components already in the pass, until it leaves again.
    log.clear();
    sleeper->Wake();
    sleeper->Wake();  // twice is once
    runtime->RunFrames(3);
    // Though it was added first, the sleeper now comes after r. It runs in frames one and two,
    // leaves on its second run, and is missing from the third.
    EXPECT_EQ(log, (Log{"r.Update", "i.Update", "r.Update", "i.Update", "r.Update"}));

    // A woken component that is disabled waits, and is destroyed cleanly from the pass.
    log.clear();
    sleeper->Wake();
    sleeper->SetEnabled(false);
    runtime->Step();
    EXPECT_EQ(log, (Log{"r.Update"}));
    // Enabled again and still awake, it would run in the next frame; destroying it first must
    // leave no stale entry in the pass. Hence the second frame logs r alone.
    sleeper->SetEnabled(true);
    scene.DestroyImmediate(sleeper);
    runtime->Step();
    EXPECT_EQ(log, (Log{"r.Update", "r.Update"}));
}

TEST(FrameLoop, PhasesRunInTheDocumentedOrder) {
    FrameLoop loop;
    std::vector<std::string> order;
    const FramePhase phases[] = {FramePhase::EndOfFrame, FramePhase::DelayedCalls, FramePhase::Input,
                                 FramePhase::Contacts,   FramePhase::Tweens,       FramePhase::Update,
                                 FramePhase::Splines,    FramePhase::Late,         FramePhase::Render};
    // The steps are added in a shuffled order and each logs the number of its phase, so a sorted
    // result shows that the phase decides, not the order of adding.
    for (FramePhase p : phases)
        loop.AddStep(p, std::to_string(static_cast<int>(p)),
                     [&order, p](const FrameTime&) { order.push_back(std::to_string(static_cast<int>(p))); });
    loop.RunFrame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(FrameLoop, StepsMayRemoveThemselvesAndTimeScales) {
    FrameLoop loop;
    int calls = 0;
    FrameLoop::StepId id = 0;
    // The lambda reads id by reference when it runs, by which time the assignment has stored the
    // real value. Captured by value it would hold 0.
    id = loop.AddStep(FramePhase::Update, "once", [&](const FrameTime&) {
        ++calls;
        // Removed while the loop is running this very step; the second frame must then pass
        // without calling it.
        loop.RemoveStep(id);
    });
    loop.SetTimeScale(0.5f);
    loop.RunFrame(0.1f);
    loop.RunFrame(0.1f);
    EXPECT_EQ(calls, 1);
    // The scale touches just deltaTime: 0.1 times 0.5 is 0.05, while the unscaled time stays 0.1.
    // Both frames are counted, although the step ran in one.
    EXPECT_FLOAT_EQ(loop.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(loop.time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(loop.time().frameCount, 2);
}

TEST(Runtime, FixedStepMovesTheManualClock) {
    auto runtime = Runtime::CreateHeadless();
    runtime->RunFrames(60);
    // Sixty frames make one second, so a fixed step is 1/60 s, and the clock moves by steps rather
    // than by real time.
    EXPECT_NEAR(runtime->clock().RealtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(runtime->time().realtimeSinceStartup, 1.0, 1e-9);
    runtime->RunFor(0.5);
    // RunFor works in whole frames, so the end may be off by up to one frame; 0.5 s is about 30 of
    // them.
    EXPECT_NEAR(runtime->clock().RealtimeSinceStartup(), 1.5, 1.0 / 60);
}

}  // namespace
}  // namespace quillo::platform
