/*
 * Runs the UI tree of a scene: it creates the root canvas and its layers, lays them out, lists
 * what to draw, finds what lies under a point and routes typed input to the focused field. Layout,
 * CollectDrawList and Raycast share one walk, Traverse, which places each canvas and then visits
 * its objects in draw order. That walk also syncs the rects, so drawing and hit testing work on
 * the layout they have just refreshed. Focus is held in _focus and changes through SetFocus, which
 * tells the old field before the new one.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace quillo::platform::ui {

namespace {

// Indexed by the value of UILayer, so both must keep the same order.
constexpr const char* kLayerNames[] = {"DownRootUI", "MainRootUI", "TopRootUI", "SuperRootUI"};

// What the canvas groups from the canvas down to the current object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

void ApplyGroups(const SceneObject& o, GroupState& state) {
    bool reset = false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        auto* g = dynamic_cast<CanvasGroup*>(o.ComponentAt(i));
        if (g && g->IsAlive() && g->enabled() && g->ignoreParentGroups) reset = true;
    }
    // The reset gets its own pass before any group is applied. In a single pass, a group listed
    // ahead of the one that ignores its parents would lose its effect.
    if (reset) state = GroupState{};
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        auto* g = dynamic_cast<CanvasGroup*>(o.ComponentAt(i));
        if (!g || !g->IsAlive() || !g->enabled()) continue;
        state.alpha *= g->alpha();
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
}

bool HasEnabled(const SceneObject& o, bool (*is)(Component*)) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsAlive() && c->enabled() && is(c)) return true;
    }
    return false;
}

// Visits an object's graphics, then its children. state and clip are passed by value, so changes
// made here reach the descendants but not the siblings. An object that is dead or inactive hides
// its whole subtree.
void VisitNode(SceneObject& o, const glm::mat4& parentWorld, const glm::mat4& toScreen, GroupState state,
               std::optional<Rect> clip, const std::function<void(const UIDrawItem&)>& visit) {
    if (!o.IsAlive() || !o.activeSelf()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    // Must come before the matrix and the rect are read below. The parent has been synced by now,
    // since parents are visited first.
    if (rt) rt->SyncWithParent();
    const glm::mat4 world = parentWorld * o.local().Matrix();
    const glm::mat4 localToScreen = toScreen * world;
    ApplyGroups(o, state);
    const Rect local = rt ? rt->rect() : Rect{};
    std::array<glm::vec2, 4> corners{};
    if (rt) {
        const glm::vec2 pts[4] = {{local.xMin(), local.yMin()},
                                  {local.xMin(), local.yMax()},
                                  {local.xMax(), local.yMax()},
                                  {local.xMax(), local.yMin()}};
        for (int i = 0; i < 4; ++i)
            corners[i] = glm::vec2(localToScreen * glm::vec4(pts[i], 0.0f, 1.0f));
    }
    // A mask also clips the graphics on its own object, as clip is set before they are visited.
    if (rt && HasEnabled(o, [](Component* c) { return dynamic_cast<RectMask*>(c) != nullptr; })) {
        glm::vec2 lo = corners[0], hi = corners[0];
        for (const auto& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The clip is an axis-aligned box in screen space, so a rotated mask clips to the bounds
        // of its corners. Nested masks narrow it further.
        const Rect box = Rect::MinMax(lo, hi);
        clip = clip ? clip->Intersect(box) : box;
    }
    // Without a RectTransform an object draws nothing, but its children are still visited with its
    // matrix applied.
    if (rt) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(o.ComponentAt(i));
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            UIDrawItem item;
            item.graphic = g;
            item.localToScreen = localToScreen;
            item.localRect = local;
            item.corners = corners;
            item.clip = clip;
            item.color = g->color();
            item.color.a *= state.alpha;
            item.blocksRaycasts = state.blocksRaycasts;
            item.revision = g->revision();
            visit(item);
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        VisitNode(*o.Child(i), world, toScreen, state, clip, visit);
}

}  // namespace

const char* UILayerName(UILayer layer) {
    return kLayerNames[static_cast<int>(layer)];
}

// Looks only at root objects. Inactive ones count too, so Get does not create a second UI while
// the first is switched off.
UIRoot* UIRoot::Find(const Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject* root = scene.Root(i);
        if (!root->IsAlive()) continue;
        if (auto* ui = root->GetComponent<UIRoot>()) return ui;
    }
    return nullptr;
}

UIRoot& UIRoot::Get(Scene& scene) {
    if (UIRoot* existing = Find(scene)) return *existing;
    SceneObject* object = scene.CreateObject(kObjectName);
    scene.MarkPersistent(object);
    // The canvas is added before UIRoot so that Awake finds it instead of adding its own.
    object->AddComponent<CanvasScaler>();
    object->AddComponent<Canvas>();
    return *object->AddComponent<UIRoot>();
}

void UIRoot::Awake() {
    SceneObject& self = sceneObject();
    _canvas = self.GetComponent<Canvas>();
    if (!_canvas) _canvas = self.AddComponent<Canvas>();
    _font = std::make_unique<FixedWidthFontMetrics>();
    _sprites.SetLoader(SpriteLibrary::PictureLoader(runtime().resources().assetsDir()));
    // Created back to front, since sibling order is draw order.
    for (int i = 0; i < 4; ++i) {
        SceneObject* layer = scene().CreateObject(kLayerNames[i], &self);
        layer->AddComponent<RectTransform>()->Stretch();
        _layers[i] = layer;
    }
    // The step captures this, so OnDestroy has to remove it.
    _inputStep = runtime().frameLoop().AddStep(FramePhase::Input, "UI input",
                                               [this](const FrameTime&) { _pointer.ProcessQueued(); });
    Layout();
}

void UIRoot::OnDestroy() {
    runtime().frameLoop().RemoveStep(_inputStep);
}

SceneObject* UIRoot::Layer(UILayer layer) const {
    return _layers[static_cast<int>(layer)];
}

void UIRoot::SetScreenSize(glm::vec2 pixels) {
    // Keeps both sides at one pixel or more, for instance when a minimised window reports zero.
    pixels = glm::max(pixels, glm::vec2(1.0f));
    if (pixels == _screenSize) return;
    _screenSize = pixels;
    Layout();
}

std::vector<Canvas*> UIRoot::Canvases() const {
    std::vector<Canvas*> out;
    const Scene& s = scene();
    for (size_t i = 0; i < s.RootCount(); ++i) {
        SceneObject* root = s.Root(i);
        if (!root->IsAlive() || !root->activeSelf()) continue;
        if (auto* c = root->GetComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    // The sort must be stable: canvases with equal sortingOrder keep their order among the roots.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UIRoot::Traverse(const std::function<void(const UIDrawItem&)>& visit) {
    // UI world is y up; the screen is y down.
    glm::mat4 toScreen(1.0f);
    // Maps y to height - y: on a screen 1920 high, world y 100 becomes 1820.
    toScreen[1][1] = -1.0f;
    toScreen[3][1] = _screenSize.y;
    for (Canvas* canvas : Canvases()) {
        // The canvas is placed first because VisitNode reads its matrix.
        canvas->ApplyScreen();
        VisitNode(canvas->sceneObject(), glm::mat4(1.0f), toScreen, GroupState{}, std::nullopt, visit);
    }
}

void UIRoot::Layout() {
    Traverse([](const UIDrawItem&) {});
}

std::vector<UIDrawItem> UIRoot::CollectDrawList() {
    std::vector<UIDrawItem> items;
    Traverse([&](const UIDrawItem& item) { items.push_back(item); });
    return items;
}

// The walk does not stop at the first match; each later hit replaces the earlier one, which leaves
// the front-most.
SceneObject* UIRoot::Raycast(glm::vec2 screen) {
    SceneObject* hit = nullptr;
    Traverse([&](const UIDrawItem& item) {
        if (!item.blocksRaycasts || !item.graphic->raycastTarget() || item.localRect.empty()) return;
        if (item.clip && !item.clip->Contains(screen)) return;
        glm::vec2 local;
        // The point is taken back into the graphic's own space, so rotated and scaled rects are
        // tested by their true shape, not by their screen bounds.
        if (WorldPointToLocal(item.localToScreen, screen, local) && item.localRect.Contains(local))
            hit = &item.graphic->sceneObject();  // later items are drawn over earlier ones
    });
    return hit;
}

// A field that is disabled or inactive is reported as null, but _focus is left alone, so it can
// receive input again once it is re-enabled.
InputField* UIRoot::focusedInput() const {
    InputField* f = _focus.Get();
    return f && f->IsActiveAndEnabled() ? f : nullptr;
}

void UIRoot::SetFocus(InputField* input) {
    InputField* old = _focus.Get();
    if (old == input) return;
    // _focus is updated before the callbacks, so they already see the new state. If the old
    // field's callback moves the focus again, the check below keeps input from being told it has
    // focus.
    _focus = input;
    if (old) old->FocusChanged(false);
    if (input && _focus.Get() == input) input->FocusChanged(true);
}

void UIRoot::NotePress(SceneObject* hit) {
    InputField* f = _focus.Get();
    if (!f) return;
    SceneObject& field = f->sceneObject();
    // A press on the field or on one of its children keeps the focus.
    if (hit && (hit == &field || hit->IsChildOf(&field))) return;
    SetFocus(nullptr);
}

bool UIRoot::SendText(std::string_view text) {
    InputField* f = focusedInput();
    if (!f) return false;
    f->InsertText(text);
    return true;
}

bool UIRoot::SendKey(Key key) {
    InputField* f = focusedInput();
    return f && f->HandleKey(key);
}

void UIRoot::SetFontMetrics(std::unique_ptr<FontMetrics> metrics) {
    // Null keeps the current metrics. A replacement destroys the old object, so references from
    // fontMetrics() must not be held across this call.
    if (metrics) _font = std::move(metrics);
}

}  // namespace quillo::platform::ui
