#pragma once
// How a dialog's panel opens and closes. The base does nothing but finish at once; the three kinds:
// - DialogOrdinaryAnimation (the default): the panel drops in from 200 units above with a small
//   overshoot while it fades in, and leaves the same way;
// - DialogGradualChangeAnimation: fades only;
// - DialogToastAnimation: a message that grows in, waits, drifts up while fading, and closes its
//   dialog on its own.
// Every animation finishes by running its callback; a callback whose owner is gone is skipped.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/Authoring.h"
#include "util/ActionExtend.h"

namespace quillo {

class DialogBase;

class DialogAnimation : public platform::Component {
public:
    using Action = Callback<void()>;

    virtual void Init(DialogBase* /*dialog*/) {}
    // Animations keep the callback until they end; the plain one calls it at once.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    virtual void Open(Action callback) { ActionExtend::InvokeSafe(callback); }
    virtual void Close(Action callback) { ActionExtend::InvokeSafe(callback); }
    virtual void Pause(Action callback) { ActionExtend::InvokeSafe(callback); }
    virtual void Reply(Action callback) { ActionExtend::InvokeSafe(callback); }
    // NOLINTEND(performance-unnecessary-value-param)
};

class DialogOrdinaryAnimation : public DialogAnimation {
public:
    static constexpr float kDrop = 200.0f;      // how far above its place the panel starts
    static constexpr float kOvershoot = 10.0f;  // how far below its place it dips
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kSettleTime = 0.1f;

    void Init(DialogBase* dialog) override;
    void Open(Action callback) override;
    void Close(Action callback) override;
    void Pause(Action callback) override;
    void Reply(Action callback) override;

    glm::vec3 originalPosition() const { return _originalPosition; }

protected:
    void OnDestroy() override;

private:
    // The panel's resting height now. A panel with a rect keeps its anchored position when its parent's
    // rect changes (the dialog is parented after Init; the window may be resized), so its resting local
    // height follows the parent's.
    float RestingY(platform::SceneObject& root) const;

    platform::Ref<DialogBase> _dialog;
    glm::vec3 _originalPosition{0.0f};
    glm::vec2 _originalAnchored{0.0f};
    bool _hasRect = false;
};

class DialogGradualChangeAnimation : public DialogAnimation {
public:
    static constexpr float kFadeTime = 0.2f;

    void Init(DialogBase* dialog) override;
    void Open(Action callback) override;
    void Close(Action callback) override;
    void Pause(Action callback) override;
    void Reply(Action callback) override;

protected:
    void OnDestroy() override;

private:
    platform::Ref<DialogBase> _dialog;
};

class DialogToastAnimation : public DialogAnimation {
public:
    static constexpr float kGrowTime = 0.1f;
    static constexpr float kLeaveTime = 0.5f;
    static constexpr float kRise = 200.0f;

    explicit DialogToastAnimation(const Authoring<DialogToastAnimation>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    float fWaitingTime = 1.0f;  // authored: how long the message stays

    void Init(DialogBase* dialog) override;
    // Grows the panel in, waits, then lets it rise and fade; at the end the dialog closes itself, and
    // the open completion (input on, callback, stored open callback) runs during that close.
    void Open(Action callback) override;
    void Close(Action callback) override;

protected:
    void OnDestroy() override;

private:
    platform::Ref<DialogBase> _dialog;
};

}  // namespace quillo
