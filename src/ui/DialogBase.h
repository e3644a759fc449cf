#pragma once
// A dialog: a full-screen darkening mask on the dialog's own object and, usually, a panel (root) that
// animates open and closed. Opening fades the mask in and plays the opening animation with the panel's
// input off; closing fades the mask out, plays the closing animation and disposes the dialog.
//
// The creation hook (Awake) finds or adds what the dialog needs: the graphic on its own object as the
// mask (a black image when there is none) at maskAlpha, the opacity group on root, and the animation on
// its own object (the ordinary one when there is none). A created dialog is visible at once, where its
// template puts it; callers that want the opening animation call OpenSelf or OnOpen.
//
// Every callback is skipped once the object it belongs to is gone.

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "ui/Authoring.h"
#include "ui/UIBase.h"
#include "util/ActionExtend.h"

namespace quillo {

class DialogAnimation;
class MButton;

class DialogBase : public UIBase {
public:
    using Action = Callback<void()>;

    static constexpr float kMaskFadeTime = 0.3f;

    explicit DialogBase(const Authoring<DialogBase>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> root;  // the panel that animates; may be absent
    float maskAlpha = 0.8f;

    // --- life cycle ---
    void OpenSelf() override { OnOpen(nullptr); }
    void CloseSelf() override { OnClose(nullptr); }
    // Runs the close callback, raises "DialogEvent_Close_Self" when this dialog emits dialog events,
    // leaves the stack and destroys the dialog's object (its tweens killed first). Only the first call
    // does anything.
    void Dispose() override;

    // Opens the dialog; callback runs when opening completes, then the stored open callback.
    void OnOpen(Action callback);
    // Closes the dialog; callback runs when the closing animation ends, just before Dispose.
    void OnClose(Action callback);
    // For a close button.
    void OnTouchCloseBtn(MButton& button);
    void OnPause(Action callback);
    void OnReply(Action callback);

    void SetCloseCallback(Action callback) { _closeCallback = std::move(callback); }
    void SetOpenCallback(Action callback) { _openCallback = std::move(callback); }
    void SetEmitDialogEvent(bool emit) { _isEmitDialogEvent = emit; }
    bool isEmitDialogEvent() const { return _isEmitDialogEvent; }

    // Raises "DialogEvent_Open_Self" when this dialog emits dialog events; fades the mask from 0 to
    // maskAlpha.
    void ShowMask();
    // Fades the mask from where it is to 0.
    void HideMask();
    // The panel takes input and blocks touches, or not.
    void OpenOperation();
    void CloseOperation();

    platform::ui::CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }
    platform::ui::Graphic* mask() const { return _mask.Get(); }
    DialogAnimation* animation() const { return _anim.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void KillTweens() override;

private:
    void SetOperation(bool on);
    void FadeMask(float from, float to);

    platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
    platform::Ref<DialogAnimation> _anim;
    Action _closeCallback;
    Action _openCallback;
    platform::Ref<platform::ui::Graphic> _mask;
    bool _isEmitDialogEvent = false;
};

// A dialog that can open itself on its first frame (the settings dialog is one).
class DialogShow : public DialogBase {
public:
    explicit DialogShow(const Authoring<DialogShow>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    bool IsStartOpenSelf = false;

protected:
    void Start() override;
};

}  // namespace quillo
