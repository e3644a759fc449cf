/*
 * Creates UI objects from templates under a layer root and keeps the stack that records them.
 * Pushing applies the old top's PushType, and removing applies the PopType of the entry below. An
 * object normally leaves through UIBase::Dispose, which calls Remove; one destroyed by another
 * route leaves through OnDestroy and Forget, with no action run. Actions can call back into the
 * stack, so an entry is copied before its action runs.
 */
#include "ui/UIMgr.h"

#include <stdexcept>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UIRoot.h"
#include "res/ResMgr.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::Ref;
using platform::SceneObject;

// Kept in the GameContext, so each context has its own stack and roots.
struct UIMgrState {
    std::vector<UIInfo> _ayUIView;
    Ref<SceneObject> downRoot, topRoot, superRoot;
    bool rootsSet = false;
};

UIMgrState& State() {
    return GameContext::Current().Get<UIMgrState>();
}

SceneObject* LayerOr(const Ref<SceneObject>& set, bool rootsSet, platform::ui::UILayer layer) {
    // Once SetRoots has run its values are final, even a null one: the layer's getter then returns
    // null and does not fall back to the scene's own layer.
    if (rootsSet) return set.Get();
    return platform::ui::UIRoot::Get(GameContext::Current().Runtime().scene()).Layer(layer);
}

void KillTweensOf(SceneObject& object) {
    auto& tweens = GameContext::Current().Runtime().tweens();
    object.Visit([&](const SceneObject& o) {
        // A tween can target the object or one of its components, so both are killed.
        tweens.KillTarget(&o);
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            tweens.KillTarget(o.ComponentAt(i));
        return true;
    });
}

}  // namespace

void UIMgr::SetRoots(SceneObject* downRoot, SceneObject* topRoot, SceneObject* superRoot) {
    UIMgrState& s = State();
    s.downRoot = downRoot;
    s.topRoot = topRoot;
    s.superRoot = superRoot;
    s.rootsSet = true;
}

SceneObject* UIMgr::DownRoot() {
    const UIMgrState& s = State();
    return LayerOr(s.downRoot, s.rootsSet, platform::ui::UILayer::Down);
}

SceneObject* UIMgr::TopRoot() {
    const UIMgrState& s = State();
    return LayerOr(s.topRoot, s.rootsSet, platform::ui::UILayer::Top);
}

SceneObject* UIMgr::SuperRoot() {
    const UIMgrState& s = State();
    return LayerOr(s.superRoot, s.rootsSet, platform::ui::UILayer::Super);
}

SceneObject* UIMgr::Instantiate(std::string_view path, SceneObject* parent, bool worldPositionStays) {
    // The copy is built on its own first, so its creation hooks run before it is parented and pushed.
    SceneObject* object = ResMgr::LoadRes(path);
    if (!object) return nullptr;
    if (UIBase* ui = object->GetComponent<UIBase>()) ui->SetResourcePath(path);
    object->SetParent(parent, worldPositionStays);
    return object;
}

void UIMgr::MissingComponent(SceneObject* object, std::string_view path) {
    platform::Log::Error("UIMgr: the template " + std::string(path) + " has no component of the asked type");
    // The copy is already parented by now, so it is destroyed at once and does not linger under
    // the layer until the end of the frame.
    GameContext::Current().Runtime().scene().DestroyImmediate(object);
}

void UIMgr::AddNode(UIBase* node) {
    if (!node) return;
    auto& list = State()._ayUIView;
    if (!list.empty()) {
        // A copy, because the action may change the list. With A and B on the stack and B's
        // PushType set to Close, pushing C closes B; for a plain UIBase that erases B's entry and
        // applies A's PopType, and C then lands directly on A.
        const UIInfo top = list.back();
        ApplyAction(top.PushType, top.uiBase.Get());
    }
    State()._ayUIView.push_back(UIInfo{node, UIStackType::None, UIStackType::None});
}

void UIMgr::Remove(const UIBase* uiBase) {
    if (!uiBase) return;
    auto& list = State()._ayUIView;
    int index = -1;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[static_cast<size_t>(i)].uiBase.Get() == uiBase) {
            index = i;
            break;
        }
    }
    if (index < 0) return;
    list.erase(list.begin() + index);
    // The entry below gets its PopType even when the removed one was not on top: taking B out of
    // A, B, C applies A's PopType while C still stands. Removing the bottom entry applies nothing.
    if (index >= 1 && !list.empty()) {
        const UIInfo below = list[static_cast<size_t>(index - 1)];
        ApplyAction(below.PopType, below.uiBase.Get());
    }
}

void UIMgr::Forget(const UIBase* uiBase) {
    // Objects can be destroyed when no context is current or before any stack exists. Find is used
    // in place of State so that a missing stack is left missing.
    if (!GameContext::HasCurrent()) return;
    UIMgrState* s = GameContext::Current().Find<UIMgrState>();
    if (!s) return;
    std::erase_if(s->_ayUIView, [&](const UIInfo& info) {
        const UIBase* held = info.uiBase.Get();
        // Entries whose object is already gone are swept out in the same pass.
        return held == uiBase || held == nullptr;
    });
}

bool UIMgr::TryGet(const UIBase* uiBase, UIInfo& info) {
    const int index = FindUppermost([uiBase](UIBase& ui) { return &ui == uiBase; });
    if (index < 0) return false;
    // Written only on success; on failure the caller's info keeps its old content.
    info = State()._ayUIView[static_cast<size_t>(index)];
    return true;
}

std::optional<UIInfo> UIMgr::Peek() {
    const auto& list = State()._ayUIView;
    if (list.empty()) return std::nullopt;
    return list.back();
}

int UIMgr::Count() {
    return static_cast<int>(State()._ayUIView.size());
}

std::vector<UIInfo> UIMgr::Entries() {
    return State()._ayUIView;
}

// Takes a plain function pointer and a context so that the search loop stays out of the header's
// templates. Entries with a dead object are skipped, and the index holds only until the stack next
// changes.
int UIMgr::FindUppermostImpl(bool (*match)(UIBase&, const void*), const void* context) {
    const auto& list = State()._ayUIView;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        UIBase* ui = list[static_cast<size_t>(i)].uiBase.Get();
        if (ui && match(*ui, context)) return i;
    }
    return -1;
}

void UIMgr::SetTypesAt(int index, const UIStackType* push, const UIStackType* pop) {
    auto& list = State()._ayUIView;
    // Callers pass -1 when nothing matched, so a failed search ends here without effect.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    UIInfo& info = list[static_cast<size_t>(index)];
    if (push) info.PushType = *push;
    if (pop) info.PopType = *pop;
}

void UIMgr::SetPushStackType(UIStackType type, const UIBase* uiBase) {
    SetStackTypeOf(&type, nullptr, uiBase);
}

void UIMgr::SetPopStackType(UIStackType type, const UIBase* uiBase) {
    SetStackTypeOf(nullptr, &type, uiBase);
}

void UIMgr::SetStackType(UIStackType pushType, UIStackType popType, const UIBase* uiBase) {
    SetStackTypeOf(&pushType, &popType, uiBase);
}

void UIMgr::SetStackTypeOf(const UIStackType* push, const UIStackType* pop, const UIBase* uiBase) {
    // Without an object the top entry is meant; on an empty stack Count() - 1 is -1, which
    // SetTypesAt ignores.
    const int index = uiBase ? FindUppermost([uiBase](UIBase& ui) { return &ui == uiBase; }) : Count() - 1;
    SetTypesAt(index, push, pop);
}

void UIMgr::ApplyAction(UIStackType type, UIBase* uiBase) {
    // The value is checked before the object, so a bad type throws even when the object is null or
    // dead.
    switch (type) {
        case UIStackType::None:
        case UIStackType::Show:
        case UIStackType::Hide:
        case UIStackType::Open:
        case UIStackType::Close:
        case UIStackType::Destroy:
            break;
        default:
            throw std::out_of_range("type: not a UIStackType value (" +
                                    std::to_string(static_cast<std::int32_t>(type)) + ")");
    }
    if (!uiBase || !uiBase->IsAlive()) return;
    switch (type) {
        case UIStackType::None:
            break;
        case UIStackType::Show:
            uiBase->sceneObject().SetActive(true);
            break;
        case UIStackType::Hide:
            uiBase->sceneObject().SetActive(false);
            break;
        case UIStackType::Open:
            uiBase->OpenSelf();
            break;
        case UIStackType::Close:
            uiBase->CloseSelf();
            break;
        case UIStackType::Destroy:
            KillTweensOf(uiBase->sceneObject());
            // This goes around Dispose: disposed() stays false and no PopType is applied below.
            // The stack entry is dropped when OnDestroy calls Forget.
            uiBase->scene().Destroy(&uiBase->sceneObject());
            break;
    }
}

// --- UIBase ---

bool UIBase::BeginDispose() {
    if (_disposed) return false;
    // Set before any teardown, so a Dispose reached again from within Remove's action returns at
    // once.
    _disposed = true;
    return true;
}

void UIBase::Dispose() {
    if (!BeginDispose()) return;
    // Remove must come before the destruction, while the entry still exists: Forget would drop it
    // without applying the PopType of the entry below.
    UIMgr::Remove(this);
    KillTweens();
    scene().Destroy(&sceneObject());
}

void UIBase::KillTweens() {
    if (IsAlive()) KillTweensOf(sceneObject());
}

void UIBase::OnDestroy() {
    // After a normal Dispose the entry is already gone and this finds nothing of the object.
    UIMgr::Forget(this);
}

}  // namespace quillo
