#pragma once
// The shared waiting spinner, which is also the game's touch blocker: while its object is active its
// mask covers the screen and takes every touch, even fully transparent. Show(fDestroyTime, fShowTime)
// shows the spinner (root) fShowTime seconds from now, or never when fShowTime is negative, and ends the
// wait fDestroyTime seconds after that, or never when fDestroyTime is 0 or less: it then disposes the
// dialog (b_destroy) or only deactivates it for the next Open, and runs the callback.

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class WaitingDialog : public DialogBase {
public:
    static constexpr const char* kPath = "Prefabs/WaitingDialog";
    static constexpr const char* kShowId = "WaitingDialog_Show";
    static constexpr float kSpinSpeed = 100.0f;  // degrees per second, clockwise

    explicit WaitingDialog(const Authoring<WaitingDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Text> valueTex;     // the percentage
    platform::Ref<platform::SceneObject> valueObj;  // the object holding it

    bool isCanShow = false;

    // The shared instance, created on the super layer (and the stack) when there is none; a new one
    // waits inactive, taking no touches, until it is shown. Null when the template cannot be built.
    static WaitingDialog* Create();
    // Create, then Show with the arguments.
    static WaitingDialog* Open(float fDestroyTime = -1.0f, float fShowTime = 0.0f, Action callback = nullptr,
                               bool b_destroy = false);
    // Disposes the shared instance and forgets it.
    static void Close();
    // The shared instance, if any.
    static WaitingDialog* Shared();

    void Show(float fDestroyTime = -1.0f, float fShowTime = 0.0f, Action callback = nullptr,
              bool b_destroy = false);
    void Dispose() override;

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void KillTweens() override;

private:
    platform::Sequence showSeq;
};

}  // namespace quillo
