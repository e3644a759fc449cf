#pragma once
// The game's button. It turns the UI's pointer events into four handler lists (click, down, up and
// un-click), plays a click sound, runs a press animation, and carries an interactable state that the
// looks on its object and its children mirror.
//
// A button that is not interactable ignores touches altogether (its graphic stops taking them), unless it
// has an un-click list: then touches still arrive, the press animation still plays and a click runs the
// un-click handlers; its down and up handlers stay silent. Two-state toggles use this, with the on state
// as the interactable state.
//
// A template adds the button after its children (the looks) and after its press animation, which the
// button collects when it is created.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Callbacks.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "ui/Authoring.h"
#include "util/ActionExtend.h"

namespace quillo {

class MButton;

// Values authored per button for its handlers.
class DataBase : public platform::Component {
public:
    explicit DataBase(std::int32_t number = 0, std::string text = {})
        : nParam(number), sParam(std::move(text)) {}

    std::int32_t nParam = 0;
    std::string sParam;
};

// A press animation.
class ITweenModule {
public:
    virtual ~ITweenModule() = default;
    // param: "TouchDown" or "TouchUp"; tf: the object to animate (null: the component's own).
    virtual void Play(std::string_view param, platform::SceneObject* tf) = 0;
    virtual void Stop() = 0;
};

// Grows the pressed object by mScale on every axis over mDelay seconds and shrinks it back on release.
// Both changes are blendable and relative, so a release before the growth finished still returns the
// scale exactly to where it started.
class ButtonClickBlendableScale : public platform::Component, public ITweenModule {
public:
    static constexpr const char* kDownId = "ButtonClickBlendableScale_Down";
    static constexpr const char* kUpId = "ButtonClickBlendableScale_Up";

    explicit ButtonClickBlendableScale(float scale = 0.1f, float delay = 0.1f)
        : mScale(scale), mDelay(delay) {}

    float mScale = 0.1f;
    float mDelay = 0.1f;  // seconds

    void Play(std::string_view param, platform::SceneObject* tf = nullptr) override;
    // Kills every tween on this component's object and the one it started last.
    void Stop() override;

protected:
    void OnDestroy() override { Stop(); }

private:
    platform::Tween _tween;
};

// A list of button handlers. A handler may have an owner (Callback's owner form): it is skipped once the
// owner is gone. Handlers may add or remove handlers, or destroy the button, while the list runs.
class ButtonHandlerList {
public:
    using Handler = Callback<void(MButton&)>;
    using Id = int;

    Id Add(Handler handler);
    // False when no handler has this id.
    bool Remove(Id id);
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    void Invoke(MButton& button) const;

private:
    struct Entry {
        Id id;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Id _nextId = 1;
};

class MButton : public platform::Component,
                public platform::ui::IPointerClickHandler,
                public platform::ui::IPointerDownHandler,
                public platform::ui::IPointerUpHandler,
                public platform::ui::IPointerCancelHandler {
public:
    using Handler = ButtonHandlerList::Handler;
    using HandlerId = ButtonHandlerList::Id;

    explicit MButton(const Authoring<MButton>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // Receivers of every change of the interactable state: the looks found when the button was created.
    platform::ui::Callbacks<bool> EventInteractable;

    // --- authored ---
    platform::Ref<platform::SceneObject> tfRoot;  // animated on press; its graphic takes the touches
    bool mPenetrate = false;                      // also hand presses to the nearest ancestor taking them
    bool bPlaySound = true;
    std::string sSoundName = "button";

    // --- state ---
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool value);

    platform::ui::Graphic* Graphic() const { return _mGraphic.Get(); }
    platform::BoxCollider* Collider2d() const { return _mCollider2d.Get(); }
    // The data component of this object (looked up on first use; null when there is none).
    DataBase* Data();
    bool tweenDownPlaying() const { return _bTweenDownPlay; }

    // --- handlers ---
    HandlerId AddClick(Handler handler);
    HandlerId AddDown(Handler handler);
    HandlerId AddUp(Handler handler);
    HandlerId AddUnClick(Handler handler);
    // Removing from a list that does not exist does nothing.
    void RemoveClick(HandlerId id);
    void RemoveDown(HandlerId id);
    void RemoveUp(HandlerId id);
    void RemoveUnClick(HandlerId id);
    bool HasUnClick() const { return onUnClick != nullptr; }

    // A click as if touched: false (and nothing happens) when there are no click handlers or the button
    // is not interactable; otherwise the sound plays and the click handlers run.
    bool ClickSelf();
    // An un-click as if touched: only when there is an un-click list and the button is not interactable.
    void UnClickSelf();

    // --- pointer events ---
    void OnPointerClick(platform::ui::PointerEventData& data) override;
    void OnPointerDown(platform::ui::PointerEventData& data) override;
    void OnPointerUp(platform::ui::PointerEventData& data) override;
    void OnPointerCancel(platform::ui::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlaySound();
    ITweenModule* TweenClick() const;
    static ButtonHandlerList& Ensure(std::unique_ptr<ButtonHandlerList>& list);

    bool mInteractable = true;
    platform::Ref<platform::ui::Graphic> _mGraphic;
    platform::Ref<platform::BoxCollider> _mCollider2d;
    std::unique_ptr<ButtonHandlerList> onClick = std::make_unique<ButtonHandlerList>();
    std::unique_ptr<ButtonHandlerList> onDown;
    std::unique_ptr<ButtonHandlerList> onUp;
    std::unique_ptr<ButtonHandlerList> onUnClick;
    platform::Ref<platform::SceneObject> _anotherPointDown;
    platform::Ref<DataBase> _mData;
    bool _dataLooked = false;
    platform::Ref<platform::Component> _mTweenClick;
    bool _bTweenDownPlay = false;
};

}  // namespace quillo
