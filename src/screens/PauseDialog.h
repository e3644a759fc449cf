#pragma once
// The pause dialog ("Pause/PauseDialog", top layer): continue, restart at an energy cost, or leave for
// the main screen. Pausing does not stop the cars; a victory while the dialog is open closes it.

#include <memory>

#include "events/EventSubscriber.h"
#include "platform/Object.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class GameScope;
class MButton;

// What the pause dialog's buttons do to the game.
class IPauseHandle {
public:
    virtual ~IPauseHandle() = default;
    virtual void GameRestart() = 0;
    virtual void GameContinue() = 0;
    virtual void ReturnHome() = 0;
};

// The game's handle: restart reloads the level (energy was already taken; given back when the level
// does not load), continue does nothing, home ends the level's bookkeeping and unloads it.
class PauseHandle : public IPauseHandle {
public:
    PauseHandle(GameScope& scope, std::int32_t energyTaken = 0) : _scope(&scope), _energyTaken(energyTaken) {}
    void SetEnergyTaken(std::int32_t taken) { _energyTaken = taken; }
    void GameRestart() override;
    void GameContinue() override;
    void ReturnHome() override;

private:
    GameScope* _scope;
    std::int32_t _energyTaken;
};

class PauseDialog : public DialogBase {
public:
    static constexpr const char* kPath = "Pause/PauseDialog";

    explicit PauseDialog(const Authoring<PauseDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<MButton> restartButton, homeButton, continueButton, closeButton;

    // With the game's handle; opened with its animation. Null when the template cannot be built.
    static PauseDialog* Create(GameScope& scope);
    static PauseDialog* Create(GameScope& scope, std::unique_ptr<IPauseHandle> handle);

    // The continue button's action (also the second Escape).
    void Continue();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnContinueClick(MButton& button);
    void OnCloseClick(MButton& button);
    void OnRestartClick(MButton& button);
    void OnHomeClick(MButton& button);
    void RestartStep();

    GameScope* _scope = nullptr;
    std::unique_ptr<IPauseHandle> _clsHandle;
    EventSubscriber _eventSubscriber;
    bool _leaving = false;  // a button's action is under way; further presses are ignored
};

}  // namespace quillo
