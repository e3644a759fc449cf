/*
 * Carries a dialog from creation to disposal. Awake settles the mask, the panel's group and the
 * animation that the later steps work through. OnOpen and OnClose start a mask fade beside the
 * animation and give the animation a completion that turns input on or calls Dispose. Callbacks
 * and event listeners may destroy the dialog, so the code holds a reference to itself and tests it
 * before touching members again.
 */
#include "ui/DialogBase.h"

#include <exception>

#include "events/EventMgr.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/DialogAnimation.h"
#include "ui/DialogEvents.h"
#include "ui/UIMgr.h"
#include "ui/detail/UITweens.h"

namespace quillo {

using platform::Ref;
using platform::ui::CanvasGroup;
using platform::ui::Graphic;
using platform::ui::Image;
using platform::ui::RectTransform;

namespace {
// A listener that fails must not leave a dialog half open or half closed.
void EmitDialogEvent(const char* key) {
    try {
        EventMgr::Emit(key);
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("dialog event ") + key + " failed: " + e.what());
    }
}
}  // namespace

void DialogBase::Awake() {
    platform::SceneObject& self = sceneObject();
    // 1. The mask: the graphic on the dialog's own object, or a black image over the whole screen.
    Graphic* mask = self.GetComponent<Graphic>();
    if (!mask) {
        // Has to be read before the image is added, since the image brings a rect with it. Only
        // such a new rect is stretched; an authored layout stays as it is.
        const bool hadRect = self.GetComponent<RectTransform>() != nullptr;
        auto* image = self.AddComponent<Image>();
        image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        if (!hadRect) image->rectTransform().Stretch();
        mask = image;
    }
    // Replaces the graphic's own alpha too, so maskAlpha decides the darkness of an authored mask
    // as well.
    mask->SetAlpha(maskAlpha);
    _mask = mask;
    // 2. The panel's opacity group.
    if (platform::SceneObject* panel = root.Get()) {
        CanvasGroup* group = panel->GetComponent<CanvasGroup>();
        if (!group) group = panel->AddComponent<CanvasGroup>();
        _canvasGroup = group;
    }
    // 3. The animation.
    DialogAnimation* anim = self.GetComponent<DialogAnimation>();
    if (!anim) anim = self.AddComponent<DialogOrdinaryAnimation>();
    _anim = anim;
    anim->Init(this);
}

void DialogBase::OnDestroy() {
    KillTweens();
    UIBase::OnDestroy();
}

// KillTarget works on one target at a time and the tweens are spread over several: mask fades
// belong to the graphic, panel motions to the animation or the panel.
void DialogBase::KillTweens() {
    auto& tweens = detail::Tweens();
    tweens.KillTarget(this);
    if (Graphic* m = _mask.Get()) tweens.KillTarget(m);
    if (CanvasGroup* g = _canvasGroup.Get()) tweens.KillTarget(g);
    if (platform::SceneObject* r = root.Get()) tweens.KillTarget(r);
    if (DialogAnimation* a = _anim.Get()) tweens.KillTarget(a);
    UIBase::KillTweens();
}

void DialogBase::OnOpen(Action callback) {
    ShowMask();
    DialogAnimation* anim = _anim.Get();
    // With nothing to animate, opening completes inside this call, though the mask still fades in.
    if (!root || !anim) {
        const Ref<DialogBase> self(this);
        ActionExtend::InvokeSafe(callback);
        if (self) ActionExtend::InvokeSafe(_openCallback);
        return;
    }
    // Input goes off before the animation starts, because an animation may finish inside Open;
    // switching it off afterwards would undo OpenOperation.
    CloseOperation();
    anim->Open(Action(this, [this, callback = std::move(callback)] {
        OpenOperation();
        const Ref<DialogBase> self(this);
        ActionExtend::InvokeSafe(callback);
        if (self) ActionExtend::InvokeSafe(_openCallback);
    }));
}

void DialogBase::OnClose(Action callback) {
    // The mask fades alongside, but the animation decides when the dialog goes. The ordinary close
    // takes 0.1 + 0.2 = 0.3 s, as long as the mask; the fade-only one takes 0.2 s, and Dispose
    // then kills the rest of the mask fade.
    HideMask();
    DialogAnimation* anim = _anim.Get();
    if (!root || !anim) {
        const Ref<DialogBase> self(this);
        ActionExtend::InvokeSafe(callback);
        if (self) Dispose();
        return;
    }
    CloseOperation();
    anim->Close(Action(this, [this, callback = std::move(callback)] {
        const Ref<DialogBase> self(this);
        ActionExtend::InvokeSafe(callback);
        if (self) Dispose();
    }));
}

void DialogBase::OnTouchCloseBtn(MButton& /*button*/) {
    CloseSelf();
}

// Only the animation is told: the mask stays and no dialog event is raised, so a paused dialog
// still counts as open.
void DialogBase::OnPause(Action callback) {
    if (DialogAnimation* anim = _anim.Get())
        anim->Pause(std::move(callback));
    else
        ActionExtend::InvokeSafe(callback);
}

void DialogBase::OnReply(Action callback) {
    if (DialogAnimation* anim = _anim.Get())
        anim->Reply(std::move(callback));
    else
        ActionExtend::InvokeSafe(callback);
}

void DialogBase::Dispose() {
    if (!BeginDispose()) return;
    const Ref<DialogBase> self(this);
    // The close callback runs while the dialog is still registered with UIMgr; removal comes after
    // the event.
    ActionExtend::InvokeSafe(_closeCallback);
    if (!self) return;
    if (_isEmitDialogEvent) EmitDialogEvent(DialogEvents::Close);
    if (!self) return;
    UIMgr::Remove(this);
    if (!self) return;
    KillTweens();
    scene().Destroy(&sceneObject());
}

void DialogBase::ShowMask() {
    // Raised on every call, while Dispose raises Close once. Counts in DialogEvents balance when
    // an emitting dialog shows its mask exactly once before it is disposed.
    if (_isEmitDialogEvent) EmitDialogEvent(DialogEvents::Open);
    FadeMask(0.0f, maskAlpha);
}

void DialogBase::HideMask() {
    // Starts from the present alpha, so closing during the opening fade does not make the mask
    // jump.
    if (Graphic* m = _mask.Get()) FadeMask(m->alpha(), 0.0f);
}

void DialogBase::FadeMask(float from, float to) {
    Graphic* m = _mask.Get();
    if (!m) return;
    // The old fade must be gone before the alpha is set, or it would keep writing over the new
    // one.
    detail::Tweens().KillTarget(m);
    m->SetAlpha(from);
    detail::FadeGraphic(*m, to, kMaskFadeTime);
}

void DialogBase::OpenOperation() {
    SetOperation(true);
}

void DialogBase::CloseOperation() {
    SetOperation(false);
}

void DialogBase::SetOperation(bool on) {
    if (CanvasGroup* g = _canvasGroup.Get()) {
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

void DialogShow::Start() {
    // Done in Start because opening needs the parts that Awake settles.
    if (IsStartOpenSelf) OpenSelf();
}

}  // namespace quillo
