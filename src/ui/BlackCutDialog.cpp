/*
 * Fades the screen to black and back by animating the alpha of a canvas group, with a callback at
 * the end of each fade. Awake records the newest fade in the game context, and Hide uses that
 * record to find the one to close. EnterGame and Show differ in the dialog stack flag and in what
 * runs once the screen is black.
 */
#include "ui/BlackCutDialog.h"

#include "ui/CommonDialogTemplates.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"
#include "ui/detail/UITweens.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
struct BlackCutState {
    platform::Ref<BlackCutDialog> latest;
};

BlackCutState& State() {
    return GameContext::Current().Get<BlackCutState>();
}
}  // namespace

BlackCutDialog* BlackCutDialog::I() {
    return State().latest.Get();
}

void BlackCutDialog::Awake() {
    State().latest = this;
    // An authored group wins, then one already on this object; otherwise one is added, so there is
    // a group to make transparent below.
    if (!group) {
        auto* own = sceneObject().GetComponent<platform::ui::CanvasGroup>();
        group = own ? own : sceneObject().AddComponent<platform::ui::CanvasGroup>();
    }
    group->SetAlpha(0.0f);
}

void BlackCutDialog::OnDestroy() {
    KillTweens();
    UIBase::OnDestroy();
}

void BlackCutDialog::KillTweens() {
    // The fade animates the group rather than the dialog, so it has to be killed by that target.
    if (platform::ui::CanvasGroup* g = group.Get()) detail::Tweens().KillTarget(g);
    UIBase::KillTweens();
}

BlackCutDialog* BlackCutDialog::Create(bool addQueue) {
    EnsureCommonDialogTemplates();
    return UIMgr::AddSuperNode<BlackCutDialog>(kPath, false, addQueue);
}

BlackCutDialog* BlackCutDialog::EnterGame(Action callback) {
    BlackCutDialog* fade = Create(true);
    if (!fade) return nullptr;
    fade->Open(
        Action(fade, [callback = std::move(callback)] { SceneMgr::LoadScene3D(kGameScene, callback); }));
    return fade;
}

BlackCutDialog* BlackCutDialog::Show(Action callback) {
    BlackCutDialog* fade = Create(false);
    if (!fade) return nullptr;
    fade->Open(std::move(callback));
    return fade;
}

void BlackCutDialog::Hide(Action callback) {
    BlackCutDialog* fade = I();
    // With no usable fade the callback still runs, so a caller waiting on it can carry on.
    if (fade && !fade->disposed())
        fade->Close(std::move(callback));
    else
        ActionExtend::InvokeSafe(callback);
}

void BlackCutDialog::Open(Action callback) {
    platform::ui::CanvasGroup* g = group.Get();
    if (!g) {
        ActionExtend::InvokeSafe(callback);
        return;
    }
    detail::Tweens().KillTarget(g);
    detail::CountGroup(*g, 0.0f, 1.0f, kFadeTime).OnComplete([callback = std::move(callback)] {
        ActionExtend::InvokeSafe(callback);
    });
}

void BlackCutDialog::Close(Action callback) {
    platform::ui::CanvasGroup* g = group.Get();
    // The callback runs before the dialog closes and may itself destroy it, so finish goes through
    // a Ref and checks it afterwards instead of capturing this.
    const platform::Ref<BlackCutDialog> self(this);
    auto finish = [self, callback = std::move(callback)] {
        ActionExtend::InvokeSafe(callback);
        if (BlackCutDialog* d = self.Get()) d->CloseSelf();
    };
    if (!g) {
        finish();
        return;
    }
    detail::Tweens().KillTarget(g);
    detail::CountGroup(*g, 1.0f, 0.0f, kFadeTime).OnComplete(finish);
}

}  // namespace quillo
