/*
 * Routes pointer events into handler lists and a press animation, and pushes the interactable
 * state out to the looks. Awake caches the graphic, collider, animation and penetration target and
 * subscribes the looks; the pointer methods and SetInteractable then work from those references.
 * The click, down and up lists run only while the button is interactable, the un-click list only
 * while it is not. Handlers may destroy the button, so code that continues after an Invoke first
 * checks a Ref to it.
 */
#include "ui/MButton.h"

#include "ui/InteractableSet.h"
#include "ui/UISeams.h"
#include "ui/detail/UITweens.h"

namespace quillo {

using platform::Ref;
using platform::SceneObject;
using platform::ui::PointerEventData;

// --- ButtonClickBlendableScale ---

void ButtonClickBlendableScale::Play(std::string_view param, SceneObject* tf) {
    if (!tf) tf = &sceneObject();
    // The two tweens are opposite offsets: with mScale 0.1, a scale of 1.0 goes to 1.1 on press
    // and back to 1.0 on release. A TouchUp without an earlier TouchDown would leave the object
    // smaller; MButton guards against that with _bTweenDownPlay.
    if (param == "TouchDown")
        _tween = detail::BlendScaleLocal(*tf, glm::vec3(mScale), mDelay).SetId(kDownId);
    else if (param == "TouchUp")
        _tween = detail::BlendScaleLocal(*tf, glm::vec3(-mScale), mDelay).SetId(kUpId);
}

void ButtonClickBlendableScale::Stop() {
    // Killing by target covers only this component's own object. The last tween may run on another
    // object passed as tf, so its handle is killed as well.
    if (IsAlive()) detail::Tweens().KillTarget(&sceneObject());
    _tween.Kill();
}

// --- ButtonHandlerList ---

ButtonHandlerList::Id ButtonHandlerList::Add(Handler handler) {
    // Entries are shared so that a running Invoke and Remove see the same removed flag. Ids count
    // up from 1 and are not reused within a list, so an old id cannot hit a newer handler.
    auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(handler)});
    _entries.push_back(entry);
    return entry->id;
}

bool ButtonHandlerList::Remove(Id id) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        // Erasing alone would not stop a running Invoke, which walks its own copy; the flag makes
        // it skip this handler.
        if ((*it)->id == id) {
            (*it)->removed = true;
            _entries.erase(it);
            return true;
        }
    }
    return false;
}

void ButtonHandlerList::Invoke(MButton& button) const {
    const auto snapshot = _entries;  // a handler may change the list or destroy the button
    const Ref<MButton> alive(&button);
    for (const auto& e : snapshot) {
        // The list is a member of the button and may be gone with it; from here the loop touches
        // only its local copies. A handler added during the run is first called by the next
        // Invoke.
        if (!alive) return;
        if (!e->removed) ActionExtend::InvokeSafe(e->handler, button);
    }
}

// --- MButton ---

void MButton::Awake() {
    // 1-2. The animated object, its touch targets and the press animation.
    if (!tfRoot) tfRoot = &sceneObject();
    _mGraphic = tfRoot->GetComponent<platform::ui::Graphic>();
    _mCollider2d = tfRoot->GetComponent<platform::BoxCollider>();
    // The first live component on this object that implements ITweenModule wins, even when tfRoot
    // is another object.
    for (size_t i = 0; i < sceneObject().ComponentCount(); ++i) {
        platform::Component* c = sceneObject().ComponentAt(i);
        if (c->IsAlive() && dynamic_cast<ITweenModule*>(c)) {
            _mTweenClick = c;
            break;
        }
    }
    // 3. The ancestor that keeps receiving presses (a scroll list under the button).
    if (mPenetrate)
        _anotherPointDown =
            platform::ui::FindAncestorHandler<platform::ui::IPointerDownHandler>(sceneObject());
    // 4. The looks below the button.
    for (InteractableSetBase* look : sceneObject().GetComponentsInChildren<InteractableSetBase>(false)) {
        const Ref<InteractableSetBase> ref(look);
        EventInteractable.Add([ref](bool v) {
            if (InteractableSetBase* l = ref.Get()) l->Interactable(v);
        });
    }
}

void MButton::OnDestroy() {
    // The press animation runs on tfRoot, which may be a different object that outlives the
    // button.
    if (SceneObject* root = tfRoot.Get()) detail::Tweens().KillTarget(root);
}

void MButton::SetInteractable(bool value) {
    mInteractable = value;
    if (platform::BoxCollider* collider = _mCollider2d.Get()) collider->SetEnabled(value);
    // With an un-click list the graphic keeps its current setting, so a disabled button can still
    // be touched. AddUnClick does not change that setting, so add the handler before disabling the
    // button.
    if (platform::ui::Graphic* graphic = _mGraphic.Get(); graphic && !onUnClick)
        graphic->SetRaycastTarget(value);
    if (!EventInteractable.empty()) EventInteractable.Invoke(value);
}

DataBase* MButton::Data() {
    // The lookup happens once and a null result is remembered too, so a DataBase added after the
    // first call is not found.
    if (!_dataLooked) {
        _dataLooked = true;
        _mData = sceneObject().GetComponent<DataBase>();
    }
    return _mData.Get();
}

ButtonHandlerList& MButton::Ensure(std::unique_ptr<ButtonHandlerList>& list) {
    if (!list) list = std::make_unique<ButtonHandlerList>();
    return *list;
}

MButton::HandlerId MButton::AddClick(Handler handler) {
    return Ensure(onClick).Add(std::move(handler));
}
MButton::HandlerId MButton::AddDown(Handler handler) {
    return Ensure(onDown).Add(std::move(handler));
}
MButton::HandlerId MButton::AddUp(Handler handler) {
    return Ensure(onUp).Add(std::move(handler));
}
MButton::HandlerId MButton::AddUnClick(Handler handler) {
    return Ensure(onUnClick).Add(std::move(handler));
}
void MButton::RemoveClick(HandlerId id) {
    if (onClick) onClick->Remove(id);
}
void MButton::RemoveDown(HandlerId id) {
    if (onDown) onDown->Remove(id);
}
void MButton::RemoveUp(HandlerId id) {
    if (onUp) onUp->Remove(id);
}
void MButton::RemoveUnClick(HandlerId id) {
    if (onUnClick) onUnClick->Remove(id);
}

void MButton::PlaySound() {
    if (bPlaySound) UIAudio::PlaySound(sSoundName);
}

bool MButton::ClickSelf() {
    if (!onClick || !mInteractable || onClick->empty()) return false;
    PlaySound();
    onClick->Invoke(*this);
    return true;
}

void MButton::UnClickSelf() {
    if (!onUnClick || mInteractable) return;
    PlaySound();
    onUnClick->Invoke(*this);
}

ITweenModule* MButton::TweenClick() const {
    platform::Component* c = _mTweenClick.Get();
    return c ? dynamic_cast<ITweenModule*>(c) : nullptr;
}

void MButton::OnPointerClick(PointerEventData&) {
    const Ref<MButton> self(this);
    // When ClickSelf returns true its handlers may have disabled or destroyed the button; stopping
    // there keeps one touch from running both click and un-click handlers.
    if (!ClickSelf() && self) UnClickSelf();
}

void MButton::OnPointerDown(PointerEventData& data) {
    const Ref<MButton> self(this);
    if (ITweenModule* tween = TweenClick(); tween && (mInteractable || onUnClick)) {
        _bTweenDownPlay = true;
        tween->Play("TouchDown", tfRoot.Get());
    }
    if (mInteractable && onDown) onDown->Invoke(*this);
    if (!self) return;
    if (SceneObject* ancestor = _anotherPointDown.Get())
        platform::ui::ExecuteEvent<platform::ui::IPointerDownHandler>(
            ancestor, [&](platform::ui::IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void MButton::OnPointerUp(PointerEventData&) {
    if (ITweenModule* tween = TweenClick(); tween && _bTweenDownPlay && (mInteractable || onUnClick)) {
        _bTweenDownPlay = false;
        tween->Play("TouchUp", tfRoot.Get());
    }
    if (mInteractable && onUp) onUp->Invoke(*this);
}

void MButton::OnPointerCancel(PointerEventData& data) {
    // A cancelled press counts as a release: the scale returns and the up handlers run, but no
    // click follows from here.
    OnPointerUp(data);
}

}  // namespace quillo
