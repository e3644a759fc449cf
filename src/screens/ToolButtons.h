#pragma once
// The three tool buttons of the game screen: laying from the level's budget, laying from the prop
// supply, deleting. Each shows whether its mode is active and lights its highlight while the tutorial
// names it; the laying button shows the budget left, the prop button the supply left and, once it is
// used up, a buy-more mark. A press goes through the tutorial's gate and the mode command.

#include <cstdint>

#include "economy/PropID.h"
#include "events/BusHandler.h"
#include "events/EventSubscriber.h"
#include "gameplay/core/OperatingStatus.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class GameScope;
class MButton;

// What the three buttons share: the selected mark, the button, the tutorial highlight.
class ToolButtonBase : public platform::Component {
public:
    // --- authored ---
    platform::Ref<platform::SceneObject> _selected;
    platform::Ref<MButton> _button;
    platform::Ref<platform::SceneObject> _highlight;  // _usingEffect, _propEffect or _effect

    // On every level load.
    virtual void InitInfo();

    OperatingStatus mode() const { return _mode; }
    bool highlighted() const;

protected:
    explicit ToolButtonBase(OperatingStatus mode) : _mode(mode) {}
    void Awake() override;
    void OnDestroy() override;
    GameScope& Scope() const { return *_scope; }

    // The press after the tutorial gate let it through; the base switches to the button's mode.
    virtual void OnPress();
    void UpdateSelected();

    EventSubscriber _eventSubscriber;

private:
    void OnButtonClick(MButton& button);
    void UpdateHighlight();

    OperatingStatus _mode;
    GameScope* _scope = nullptr;
};

class TrackCreateButton : public ToolButtonBase {
public:
    explicit TrackCreateButton(const Authoring<TrackCreateButton>& authoring = {})
        : ToolButtonBase(OperatingStatus::Laying) {
        if (authoring) authoring(*this);
    }

    platform::Ref<platform::ui::Text> _number;

    void InitInfo() override;

protected:
    void Awake() override;

private:
    void UpdateNumber();
};

class PropTrackButton : public ToolButtonBase {
public:
    explicit PropTrackButton(const Authoring<PropTrackButton>& authoring = {})
        : ToolButtonBase(OperatingStatus::UsingProp) {
        if (authoring) authoring(*this);
    }

    platform::Ref<platform::ui::Text> _number;
    platform::Ref<platform::SceneObject> _add;  // buy more: shown once the supply is used up

    // Also shows or hides the whole button: it is there from the level PropUnlockLevel on, counted as
    // the absolute level (endless levels after the fixed ones).
    void InitInfo() override;

    // Props still to lay on this board.
    std::int32_t PropsLeft() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnPress() override;

private:
    void UpdateNumber();
    void OnTrackUpdateItem(PropID id, std::int32_t oldValue, std::int32_t newValue);
};

class DeletedTrackButton : public ToolButtonBase {
public:
    explicit DeletedTrackButton(const Authoring<DeletedTrackButton>& authoring = {})
        : ToolButtonBase(OperatingStatus::Delete) {
        if (authoring) authoring(*this);
    }
};

// The level as the player counts it through the chapters and beyond: a fixed level's own number, an
// endless level's number after the fixed ones.
std::int32_t AbsoluteLevel(std::int32_t curLv, bool isFixed, std::int32_t fixedCount);

}  // namespace quillo
