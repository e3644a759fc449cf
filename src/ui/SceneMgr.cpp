/*
 * Holds the current screen and its optional 3D half, and replaces them with a cross-fade. The
 * static functions share one SceneMgrState, fetched from the current GameContext. LoadScene clears
 * away what belongs to the old screen, builds and records the new one at once, and leaves the old
 * screen's destruction, the return of input and the callback to the end of a tween sequence.
 * LoadScene3D builds on it and adds the half afterwards. Roots are held as Refs and looked up
 * again or replaced by a default when they are gone.
 */
#include "ui/SceneMgr.h"

#include <vector>

#include "events/EventMgr.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRoot.h"
#include "res/ResMgr.h"
#include "ui/UIMgr.h"
#include "ui/detail/UITweens.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::ui::CanvasGroup;

struct SceneMgrState {
    Ref<SceneObject> mainRoot, mainRoot3D, topRoot3D, secondCanvas;
    SceneMgr::SceneInfo _sceneInfo;
    SceneMgr::SceneInfo _3dSceneInfo;
    // Set by the first successful LoadScene and not cleared in this class: it tells that a switch
    // took place, not that the screen object still exists.
    bool hasScene = false;
    SceneMgr::Action _onCompletedCallback;
    SceneMgr::WindowInfo info;
    SceneMgr::WindowScale scale;
};

SceneMgrState& State() {
    return GameContext::Current().Get<SceneMgrState>();
}

platform::Scene& CurrentScene() {
    return GameContext::Current().Runtime().scene();
}

SceneObject* PersistentRoot(Ref<SceneObject>& slot, const char* name) {
    if (SceneObject* o = slot.Get()) return o;
    platform::Scene& scene = CurrentScene();
    SceneObject* o = scene.Find(name);
    // An object with the right name but not persistent is passed over, and a new persistent root
    // is made, because a switch may unload ordinary roots.
    if (!o || !scene.IsPersistent(o)) {
        o = scene.CreateObject(name);
        scene.MarkPersistent(o);
    }
    slot = o;
    return o;
}

CanvasGroup& GroupOf(SceneObject& screen) {
    CanvasGroup* group = screen.GetComponent<CanvasGroup>();
    // The group is added on demand, so a screen template does not need to carry one to be faded.
    return group ? *group : *screen.AddComponent<CanvasGroup>();
}

// Takes the callback of the switch in progress and runs it.
void CompleteSwitch() {
    // The slot is emptied before the callback runs. A callback may itself call LoadScene, which
    // stores a new callback there; clearing the slot afterwards would wipe it.
    SceneMgr::Action callback = std::move(State()._onCompletedCallback);
    State()._onCompletedCallback = nullptr;
    ActionExtend::InvokeSafe(callback);
    // Unused assets would be released here; our resources are factories and texts read on demand.
}

// Deactivates and destroys (at the end of the frame) every scene root that is not persistent and holds
// none of the layers nor the screen that is fading out.
void UnloadLooseRoots(const std::vector<SceneObject*>& keep) {
    platform::Scene& scene = CurrentScene();
    // Doomed roots are gathered first, since deactivating or destroying them may run code that
    // changes the root list being indexed.
    std::vector<Ref<SceneObject>> doomed;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject* root = scene.Root(i);
        if (!root->IsAlive() || scene.IsPersistent(root)) continue;
        bool holdsKept = false;
        // A root stays if it is a kept object or has one anywhere below it, so a second canvas
        // inside an ordinary root saves that whole root. Null entries are skipped.
        for (SceneObject* k : keep)
            if (k && (k == root || k->IsChildOf(root))) holdsKept = true;
        if (!holdsKept) doomed.emplace_back(root);
    }
    for (auto& ref : doomed) {
        // Deactivating may run code that destroys the object, so the Ref is read again before
        // Destroy.
        if (SceneObject* o = ref.Get()) o->SetActive(false);
        if (SceneObject* o = ref.Get()) scene.Destroy(o);
    }
}

}  // namespace

void SceneMgr::SetRoots(SceneObject* mainRoot, SceneObject* mainRoot3D, SceneObject* topRoot3D,
                        SceneObject* secondCanvas) {
    SceneMgrState& s = State();
    // A null argument leaves its slot alone, so a root set by an earlier call stays in force.
    if (mainRoot) s.mainRoot = mainRoot;
    if (mainRoot3D) s.mainRoot3D = mainRoot3D;
    if (topRoot3D) s.topRoot3D = topRoot3D;
    if (secondCanvas) s.secondCanvas = secondCanvas;
}

SceneObject* SceneMgr::MainRoot() {
    SceneMgrState& s = State();
    if (SceneObject* o = s.mainRoot.Get()) return o;
    return platform::ui::UIRoot::Get(CurrentScene()).Layer(platform::ui::UILayer::Main);
}

SceneObject* SceneMgr::MainRoot3D() {
    return PersistentRoot(State().mainRoot3D, "MainRoot3D");
}

SceneObject* SceneMgr::TopRoot3D() {
    return PersistentRoot(State().topRoot3D, "TopRoot3D");
}

SceneObject* SceneMgr::SecondCanvas() {
    return State().secondCanvas.Get();
}

void SceneMgr::SetBasicValues(SceneObject* tfMainCanvas) {
    auto* canvas = tfMainCanvas ? tfMainCanvas->GetComponent<platform::ui::Canvas>() : nullptr;
    if (!canvas) {
        platform::Log::Error("SceneMgr.SetBasicValues: no canvas on " +
                             (tfMainCanvas ? tfMainCanvas->name() : std::string("(none)")));
        return;
    }
    // The measurement is a snapshot: info() and scale() keep these values until the next call.
    const platform::ui::CanvasMeasure m = platform::ui::MeasureCanvas(*canvas);
    SceneMgrState& s = State();
    s.info.canvasScaler = tfMainCanvas->GetComponent<platform::ui::CanvasScaler>();
    s.info.width = m.width;
    s.info.height = m.height;
    s.info.widthH = m.widthH;
    s.info.heightH = m.heightH;
    s.scale.x = m.scaleX;
    s.scale.y = m.scaleY;
    s.scale.min = m.scaleMin;
    s.scale.max = m.scaleMax;
}

const SceneMgr::WindowInfo& SceneMgr::info() {
    return State().info;
}

const SceneMgr::WindowScale& SceneMgr::scale() {
    return State().scale;
}

std::string SceneMgr::NameOf(std::string_view path) {
    // "UI/GameScene" gives "GameScene", a path without a slash is returned whole, and one ending
    // in a slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

SceneObject* SceneMgr::LoadScene(std::string_view path, Action callback) {
    auto& runtime = GameContext::Current().Runtime();
    // This test has to come first, because the steps below already destroy the 3D half and clear
    // the event handlers.
    if (!runtime.resources().HasTemplate(path)) {
        platform::Log::Error("load res error file:" + std::string(path));
        return nullptr;
    }
    SceneMgrState& s = State();
    // 1. The 3D half of the current screen goes.
    if (SceneObject* half = s._3dSceneInfo.Scene.Get()) runtime.scene().Destroy(half);
    s._3dSceneInfo = SceneInfo{};
    // 2.
    s._onCompletedCallback = std::move(callback);
    // 3. Regular handlers go before the new screen registers its own.
    EventMgr::Clear();
    // The old screen is copied out now because _sceneInfo is overwritten in step 5, while the fade
    // still needs it. The first switch has no old screen and unloads no roots.
    Ref<SceneObject> old = s.hasScene ? s._sceneInfo.Scene : Ref<SceneObject>();
    if (s.hasScene)
        UnloadLooseRoots({MainRoot(), MainRoot3D(), TopRoot3D(), SecondCanvas(), UIMgr::DownRoot(),
                          UIMgr::TopRoot(), UIMgr::SuperRoot(), old.Get()});
    // 4. The new screen, behind everything else on the main layer.
    SceneObject* screen = ResMgr::LoadRes(path, MainRoot());
    if (!screen) {
        platform::Log::Error("SceneMgr: the template " + std::string(path) + " built nothing");
        return nullptr;
    }
    screen->SetSiblingIndex(0);
    // 5. It is current at once.
    s._sceneInfo = SceneInfo{std::string(path), NameOf(path), screen, {}};
    s.hasScene = true;
    // 6. The cross-fade.
    CanvasGroup* oldGroup = old ? &GroupOf(*old) : nullptr;
    if (oldGroup) oldGroup->interactable = false;
    CanvasGroup& newGroup = GroupOf(*screen);
    newGroup.interactable = false;
    platform::Sequence fade = runtime.tweens().CreateSequence();
    // Without an old screen the sequence holds only the callback, so there is no fade time to wait
    // for.
    if (oldGroup) fade.Append(detail::FadeGroup(*oldGroup, 0.0f, kCrossFadeTime));
    const Ref<SceneObject> fresh(screen);
    // Going from A to B to C within 0.2 s makes two fades: the first destroys A and leaves B
    // without input because C is current, the second destroys B and gives C its input. Refs are
    // captured because either screen may be gone by then.
    fade.AppendCallback([old, fresh] {
        if (SceneObject* o = old.Get()) CurrentScene().Destroy(o);
        // A screen that a later switch already replaced stays without input while it fades.
        SceneObject* current = fresh.Get();
        if (current && State()._sceneInfo.Scene.Get() == current) {
            CanvasGroup& group = GroupOf(*current);
            group.interactable = true;
            group.blocksRaycasts = true;
        }
        // 7.
        CompleteSwitch();
    });
    return screen;
}

SceneObject* SceneMgr::LoadScene3D(std::string_view path, Action callback) {
    // LoadScene must run first: it destroys the previous half and resets its record, which would
    // otherwise hit the new one.
    SceneObject* screen = LoadScene(path, std::move(callback));
    if (!screen) return nullptr;
    const std::string halfPath = std::string(path) + k3DSuffix;
    // If the half cannot be built, the screen is still returned and GetCur3DScene gives null.
    if (SceneObject* half = ResMgr::LoadRes(halfPath, MainRoot3D()))
        State()._3dSceneInfo = SceneInfo{halfPath, NameOf(halfPath), half, {}};
    return screen;
}

std::string SceneMgr::GetCurSceneName() {
    const SceneMgrState& s = State();
    return s.hasScene ? s._sceneInfo.Name : std::string();
}

SceneObject* SceneMgr::GetCurScene() {
    return State()._sceneInfo.Scene.Get();
}

SceneObject* SceneMgr::GetCur3DScene() {
    return State()._3dSceneInfo.Scene.Get();
}

const std::any* SceneMgr::GetData() {
    const SceneMgrState& s = State();
    // The pointer leads into the live record, whose contents the next switch or AddData replaces,
    // so do not keep it across those calls.
    return s.hasScene ? &s._sceneInfo.Data : nullptr;
}

void SceneMgr::AddData(std::any data) {
    SceneMgrState& s = State();
    // LoadScene starts each screen with an empty Data, so call this after LoadScene returns; data
    // added earlier belongs to the old screen and is dropped with its record.
    if (s.hasScene) s._sceneInfo.Data = std::move(data);
}

}  // namespace quillo
