/*
 * Plays the motions of dialog panels as tweens. Init keeps a reference to the dialog and, where
 * needed, records or prepares the panel's state, so it has to run before the other calls. Each
 * motion looks the dialog and its parts up again and runs the callback at once when there is
 * nothing to animate. Tweens are generally tagged with the animation component, so that a new
 * motion or OnDestroy can kill those still running. The toast differs: its Open runs through to
 * closing the dialog.
 */
#include "ui/DialogAnimation.h"

#include "platform/ui/RectTransform.h"
#include "ui/DialogBase.h"
#include "ui/detail/UITweens.h"

namespace quillo {

using platform::SceneObject;
using platform::Sequence;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;

namespace {

// A fade of the dialog's group to alpha, then the callback; at once when there is no group.
void FadeThen(DialogBase* dialog, const void* owner, float alpha, float duration,
              const DialogAnimation::Action& callback) {
    CanvasGroup* group = dialog ? dialog->canvasGroup() : nullptr;
    if (!group) {
        ActionExtend::InvokeSafe(callback);
        return;
    }
    // The owner is set as target so that KillTarget(this) in the animation finds this fade. The
    // callback is captured by copy because the parameter is only a reference and the fade outlasts
    // this call.
    detail::FadeGroup(*group, alpha, duration).SetTarget(owner).OnComplete([callback] {
        ActionExtend::InvokeSafe(callback);
    });
}

}  // namespace

// --- DialogOrdinaryAnimation ---

void DialogOrdinaryAnimation::Init(DialogBase* dialog) {
    _dialog = dialog;
    SceneObject* root = dialog ? dialog->root.Get() : nullptr;
    if (!root) return;
    // Both positions must be taken before any motion displaces the panel, since RestingY treats
    // them as the place of rest.
    _originalPosition = root->localPosition();
    if (auto* rect = root->GetComponent<RectTransform>()) {
        _hasRect = true;
        _originalAnchored = rect->anchoredPosition();
    }
}

// Local and anchored height differ by an amount that depends on the parent, not on how far a
// motion has moved the panel. Adding that difference to the recorded anchored height gives the
// rest even in mid-flight: recorded 40, now local 140 and anchored 190, gives 40 + (140 - 190) =
// -10. Without a rect the local height from Init is used.
float DialogOrdinaryAnimation::RestingY(SceneObject& root) const {
    auto* rect = _hasRect ? root.GetComponent<RectTransform>() : nullptr;
    if (!rect) return _originalPosition.y;
    // Must precede the two reads below, whose difference only means something when both reflect
    // the same layout.
    rect->SyncChain();
    return _originalAnchored.y + (root.localPosition().y - rect->anchoredPosition().y);
}

void DialogOrdinaryAnimation::Open(Action callback) {
    DialogBase* dialog = _dialog.Get();
    SceneObject* root = dialog ? dialog->root.Get() : nullptr;
    if (!root) {
        ActionExtend::InvokeSafe(callback);
        return;
    }
    // With a resting height of 40 the panel is put at 240, falls to 30 in 0.2 s while fading in,
    // and settles at 40 in another 0.1 s.
    const float y0 = RestingY(*root);
    const float x = root->localPosition().x;
    root->SetLocalPosition({x, y0 + kDrop, 0.0f});
    auto& tweens = detail::Tweens();
    // An earlier motion has to end here, or two sequences would drive the same panel.
    tweens.KillTarget(this);
    Sequence seq = tweens.CreateSequence().SetTarget(this).SetLink(*this);
    if (CanvasGroup* group = dialog->canvasGroup())
        seq.Append(detail::FadeGroup(*group, 1.0f, kFadeTime).SetTarget(this));
    seq.Join(detail::MoveLocal(*root, {x, y0 - kOvershoot, 0.0f}, kFadeTime).SetTarget(this));
    seq.Append(detail::MoveLocal(*root, {x, y0, 0.0f}, kSettleTime).SetTarget(this));
    seq.AppendCallback([callback] { ActionExtend::InvokeSafe(callback); });
}

void DialogOrdinaryAnimation::Close(Action callback) {
    DialogBase* dialog = _dialog.Get();
    SceneObject* root = dialog ? dialog->root.Get() : nullptr;
    if (!root) {
        ActionExtend::InvokeSafe(callback);
        return;
    }
    const float y0 = RestingY(*root);
    const float x = root->localPosition().x;
    // A close that interrupts the opening first puts the panel at its resting height, so the
    // leaving motion has a fixed start. It dips by 10, then rises to 200 above the rest as the
    // group fades.
    root->SetLocalPosition({x, y0, 0.0f});
    auto& tweens = detail::Tweens();
    tweens.KillTarget(this);
    Sequence seq = tweens.CreateSequence().SetTarget(this).SetLink(*this);
    seq.Append(detail::MoveLocal(*root, {x, y0 - kOvershoot, 0.0f}, kSettleTime).SetTarget(this));
    if (CanvasGroup* group = dialog->canvasGroup())
        seq.Append(detail::FadeGroup(*group, 0.0f, kFadeTime).SetTarget(this));
    seq.Join(detail::MoveLocal(*root, {x, y0 + kDrop, 0.0f}, kFadeTime).SetTarget(this));
    seq.AppendCallback([callback] { ActionExtend::InvokeSafe(callback); });
}

// Pause and Reply change opacity only; the panel stays in place, so no resting height is needed.
void DialogOrdinaryAnimation::Pause(Action callback) {
    FadeThen(_dialog.Get(), this, 0.0f, kFadeTime, callback);
}

void DialogOrdinaryAnimation::Reply(Action callback) {
    FadeThen(_dialog.Get(), this, 1.0f, kFadeTime, callback);
}

void DialogOrdinaryAnimation::OnDestroy() {
    detail::Tweens().KillTarget(this);
}

// --- DialogGradualChangeAnimation ---

void DialogGradualChangeAnimation::Init(DialogBase* dialog) {
    _dialog = dialog;
}

void DialogGradualChangeAnimation::Open(Action callback) {
    FadeThen(_dialog.Get(), this, 1.0f, kFadeTime, callback);
}

void DialogGradualChangeAnimation::Close(Action callback) {
    FadeThen(_dialog.Get(), this, 0.0f, kFadeTime, callback);
}

// The same fade as Close. The difference lies in the callback: the one DialogBase::OnClose passes
// to Close disposes the dialog.
void DialogGradualChangeAnimation::Pause(Action callback) {
    FadeThen(_dialog.Get(), this, 0.0f, kFadeTime, callback);
}

void DialogGradualChangeAnimation::Reply(Action callback) {
    FadeThen(_dialog.Get(), this, 1.0f, kFadeTime, callback);
}

void DialogGradualChangeAnimation::OnDestroy() {
    detail::Tweens().KillTarget(this);
}

// --- DialogToastAnimation ---

void DialogToastAnimation::Init(DialogBase* dialog) {
    _dialog = dialog;
    if (SceneObject* root = dialog ? dialog->root.Get() : nullptr) {
        glm::vec3 s = root->localScale();
        // Flattens the panel so that nothing of it shows until Open grows it; the authored x and z
        // scales are kept.
        s.y = 0.0f;
        root->SetLocalScale(s);
    }
}

void DialogToastAnimation::Open(Action callback) {
    DialogBase* dialog = _dialog.Get();
    SceneObject* root = dialog ? dialog->root.Get() : nullptr;
    if (!root) {
        ActionExtend::InvokeSafe(callback);
        return;
    }
    auto& tweens = detail::Tweens();
    tweens.KillTarget(this);
    // Only the height grows, and it ends at 1 whatever was authored. With the default wait the
    // toast lasts 0.1 + 1.0 + 0.5 = 1.6 s.
    glm::vec3 grown = root->localScale();
    grown.y = 1.0f;
    Sequence seq = tweens.CreateSequence().SetTarget(this).SetLink(*this);
    seq.Append(detail::ScaleLocal(*root, grown, kGrowTime).SetTarget(this));
    seq.AppendInterval(fWaitingTime);
    seq.Append(detail::BlendMoveLocal(*root, {0.0f, kRise, 0.0f}, kLeaveTime));
    if (CanvasGroup* group = dialog->canvasGroup())
        seq.Join(detail::FadeGroup(*group, 0.0f, kLeaveTime).SetTarget(this));
    const platform::Ref<DialogBase> owner(dialog);
    // OnClose fades the mask, turns input off and calls Close below, which finishes at once: the
    // callback given to Open runs there, and then the dialog is disposed. The reference guards
    // against a dialog that went away during the wait.
    seq.AppendCallback([owner, callback] {
        if (DialogBase* d = owner.Get())
            d->OnClose(DialogBase::Action(d, [callback] { ActionExtend::InvokeSafe(callback); }));
    });
}

// There is no leaving motion, so closing a toast early disposes it straight away, and
// DialogBase::KillTweens stops the sequence still running.
void DialogToastAnimation::Close(Action callback) {
    ActionExtend::InvokeSafe(callback);
}

// The rising move in Open is not tagged with this component, so tweens that target the panel are
// killed as well.
void DialogToastAnimation::OnDestroy() {
    auto& tweens = detail::Tweens();
    tweens.KillTarget(this);
    if (DialogBase* dialog = _dialog.Get())
        if (SceneObject* root = dialog->root.Get()) tweens.KillTarget(root);
}

}  // namespace quillo
