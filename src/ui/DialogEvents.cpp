/*
 * Turns the bus's dialog open and close events into one hide and one show of the listed targets.
 * Awake resets the count and subscribes; the derived kinds then drop targets that are inactive,
 * and either switch the rest off and on or fade them.
 */
#include "ui/DialogEvents.h"

#include "events/EventMgr.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/detail/UITweens.h"

namespace quillo {

using platform::SceneObject;
using platform::ui::CanvasGroup;

void DialogEvents::Awake() {
    _counter = 0;
    EventMgr::On(Open, this, &DialogEvents::HideCounter);
    EventMgr::On(Close, this, &DialogEvents::ShowCounter);
}

void DialogEvents::OnDestroy() {
    EventMgr::Off(Open, this, &DialogEvents::HideCounter);
    EventMgr::Off(Close, this, &DialogEvents::ShowCounter);
}

void DialogEvents::DropInactiveTargets() {
    // Runs backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = _temp.size(); i-- > 0;) {
        SceneObject* target = _temp[i].Get();
        if (!target || !target->activeSelf()) _temp.erase(_temp.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void DialogEvents::HideCounter() {
    // With two dialogs the count goes 0, 1, 2, 1, 0: only the first step hides and only the last
    // one shows.
    const std::int32_t before = _counter++;
    if (before == 0) OnHide();
}

void DialogEvents::ShowCounter() {
    // Ignores a close whose opening was not counted, such as a dialog opened before this component
    // existed. A negative count would keep the next opening from hiding the targets.
    if (_counter <= 0) return;
    const std::int32_t before = _counter--;
    if (before == 1) OnShow();
}

void DialogEvent_ShowHide::Awake() {
    DialogEvents::Awake();
    DropInactiveTargets();
}

void DialogEvent_ShowHide::OnHide() {
    for (auto& target : _temp)
        if (SceneObject* o = target.Get()) o->SetActive(false);
}

void DialogEvent_ShowHide::OnShow() {
    for (auto& target : _temp)
        if (SceneObject* o = target.Get()) o->SetActive(true);
}

void DialogEvent_Fade::Awake() {
    DialogEvents::Awake();
    DropInactiveTargets();
}

void DialogEvent_Fade::OnHide() {
    FadeAll(0.0f);
}

void DialogEvent_Fade::OnShow() {
    FadeAll(1.0f);
}

void DialogEvent_Fade::FadeAll(float alpha) {
    for (auto& target : _temp) {
        SceneObject* o = target.Get();
        if (!o) continue;
        CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group) group = o->AddComponent<CanvasGroup>();
        // Lets a show take over from a hide still in progress instead of competing with it.
        detail::Tweens().KillTarget(group);
        detail::FadeGroup(*group, alpha, _duration);
    }
}

}  // namespace quillo
