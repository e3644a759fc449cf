/*
 * Keeps one waiting dialog per game context and times its wait with a tween sequence. Create finds
 * or builds the dialog, Open hands it to Show, and Show replaces any running sequence with one
 * whose callbacks reveal the spinner and then end the wait. Dispose clears the shared reference,
 * so the next Create builds a new dialog.
 */
#include "ui/WaitingDialog.h"

#include "ui/CommonDialogTemplates.h"
#include "ui/UIMgr.h"
#include "ui/detail/UITweens.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
struct WaitingState {
    platform::Ref<WaitingDialog> _tempWaitingDialog;
};

WaitingState& State() {
    return GameContext::Current().Get<WaitingState>();
}
}  // namespace

WaitingDialog* WaitingDialog::Shared() {
    WaitingDialog* shared = State()._tempWaitingDialog.Get();
    // A dialog already disposed counts as none, even if the reference still reaches it.
    return shared && !shared->disposed() ? shared : nullptr;
}

WaitingDialog* WaitingDialog::Create() {
    if (WaitingDialog* shared = Shared()) return shared;
    EnsureCommonDialogTemplates();
    WaitingDialog* dialog = UIMgr::AddSuperNode<WaitingDialog>(kPath);
    if (!dialog) return nullptr;
    dialog->sceneObject().SetActive(false);
    State()._tempWaitingDialog = dialog;
    return dialog;
}

WaitingDialog* WaitingDialog::Open(float fDestroyTime, float fShowTime, Action callback, bool b_destroy) {
    WaitingDialog* dialog = Create();
    if (dialog) dialog->Show(fDestroyTime, fShowTime, std::move(callback), b_destroy);
    return dialog;
}

void WaitingDialog::Close() {
    if (WaitingDialog* dialog = Shared()) dialog->Dispose();
    State()._tempWaitingDialog.Reset();
}

// The two times add up: Show(3, 0.5) reveals the spinner at 0.5 s and ends at 3.5 s, while Show(3,
// -1) shows no spinner and ends at 3 s.
void WaitingDialog::Show(float fDestroyTime, float fShowTime, Action callback, bool b_destroy) {
    // 1. Nothing shows yet, but the object (and so its mask) takes every touch.
    isCanShow = false;
    if (platform::SceneObject* v = valueObj.Get()) v->SetActive(false);
    if (platform::ui::Graphic* m = mask()) m->SetAlpha(0.0f);
    if (platform::SceneObject* spinner = root.Get()) spinner->SetActive(false);
    sceneObject().SetActive(true);
    // Must come before the new sequence is made: it kills by kShowId, the id that sequence is
    // given too.
    KillTweens();
    showSeq.Kill();
    // 2.
    auto& tweens = detail::Tweens();
    showSeq = tweens.CreateSequence().SetId(kShowId).SetTarget(this).SetLink(*this);
    const platform::Ref<WaitingDialog> self(this);
    // 3. The spinner.
    if (fShowTime >= 0.0f) {
        if (fShowTime > 0.0f) showSeq.AppendInterval(fShowTime);
        showSeq.AppendCallback([self] {
            WaitingDialog* d = self.Get();
            if (!d) return;
            d->isCanShow = true;
            if (platform::SceneObject* spinner = d->root.Get()) spinner->SetActive(true);
            d->ShowMask();
        });
    }
    // 4. The end of the wait.
    if (fDestroyTime > 0.0f) {
        showSeq.AppendInterval(fDestroyTime);
        // The dialog is put away before the callback runs, so a callback that calls Open again
        // does not get its new wait hidden straight after. If the dialog is already gone, the
        // callback is skipped as well.
        showSeq.AppendCallback([self, callback = std::move(callback), b_destroy] {
            WaitingDialog* d = self.Get();
            if (!d) return;
            if (b_destroy)
                d->Dispose();
            else
                d->sceneObject().SetActive(false);
            ActionExtend::InvokeSafe(callback);
        });
    }
}

void WaitingDialog::Dispose() {
    // Another dialog may hold the shared place by now; only this one's own entry is cleared.
    if (State()._tempWaitingDialog.Get() == this) State()._tempWaitingDialog.Reset();
    DialogBase::Dispose();
}

void WaitingDialog::KillTweens() {
    detail::Tweens().Kill(platform::TweenId(kShowId));
    DialogBase::KillTweens();
}

void WaitingDialog::OnDestroy() {
    showSeq.Kill();
    DialogBase::OnDestroy();
}

void WaitingDialog::Update(float deltaTime) {
    platform::SceneObject* spinner = root.Get();
    if (!spinner || !spinner->activeSelf()) return;
    glm::vec3 angles = spinner->localEulerAngles();
    // Scaled by frame time, so the speed does not depend on frame rate: a 0.1 s frame turns it 10
    // degrees.
    angles.z -= kSpinSpeed * deltaTime;
    spinner->SetLocalEulerAngles(angles);
}

}  // namespace quillo
