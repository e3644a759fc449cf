#pragma once
// A full-screen fade to black around screen changes. EnterGame fades to black and switches to the game
// screen, which stays covered until the level is loaded and calls Hide; Show fades to black for any
// other purpose (off the dialog stack). Hide fades the latest fade out and closes it. The fade blocks
// touches while it exists.

#include "platform/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/Authoring.h"
#include "ui/UIBase.h"
#include "util/ActionExtend.h"

namespace quillo {

class BlackCutDialog : public UIBase {
public:
    using Action = Callback<void()>;

    static constexpr const char* kPath = "BlackCutDialog";
    static constexpr const char* kGameScene = "GameScene";
    static constexpr float kFadeTime = 0.3f;

    explicit BlackCutDialog(const Authoring<BlackCutDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // Authored: the opacity group covering the screen.
    platform::Ref<platform::ui::CanvasGroup> group;

    // The most recently created fade, while it exists.
    static BlackCutDialog* I();

    // A fade on the super layer and the dialog stack; when black, LoadScene3D("GameScene", callback).
    static BlackCutDialog* EnterGame(Action callback = nullptr);
    // A fade on the super layer, off the stack; callback runs when black.
    static BlackCutDialog* Show(Action callback = nullptr);
    // Fades the latest fade out, runs callback, then closes it; without a fade, runs callback at once.
    static void Hide(Action callback = nullptr);

    // A new fade (transparent) on the super layer, on the stack or not. Null when the template cannot be
    // built.
    static BlackCutDialog* Create(bool addQueue);

    // Fades in from 0 to 1, then callback.
    void Open(Action callback);
    // Fades out from 1 to 0, then callback, then CloseSelf.
    void Close(Action callback);

protected:
    void Awake() override;
    void OnDestroy() override;
    void KillTweens() override;
};

}  // namespace quillo
