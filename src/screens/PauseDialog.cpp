/*
 * Carries out the pause dialog's buttons through an IPauseHandle, with adverts and energy payment
 * between the press and the action. Create makes the dialog, gives it the handle and then opens
 * it. _leaving is the shared guard: once an action is under way, further presses and a victory are
 * ignored. Adverts and offers may answer late, so their callbacks hold a Ref and check that the
 * dialog still exists.
 */
#include "screens/PauseDialog.h"

#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "platform/Runtime.h"
#include "screens/LevelEntry.h"
#include "screens/ScreenTemplates.h"
#include "ui/BlackCutDialog.h"
#include "ui/MButton.h"
#include "ui/SceneMgr.h"
#include "ui/UIMgr.h"

namespace quillo {
namespace {

// The pause events name the level of the tables in play; a shared level is none of them.
bool Reported(const GameScope& scope) {
    return !scope.Game().IsShared();
}

}  // namespace

void PauseHandle::GameRestart() {
    RestartLevel(*_scope, _energyTaken);
    // The sum was handed to RestartLevel, so it is cleared: a second restart through this handle
    // must not pass on the same energy again.
    _energyTaken = 0;
}

void PauseHandle::GameContinue() {
    _scope->Game().Continue();
}

void PauseHandle::ReturnHome() {
    GameManager& game = _scope->Game();
    // The level's bookkeeping is closed first, while the level is still loaded; Clear then unloads
    // it.
    game.QuitGame();
    game.Clear();
}

PauseDialog* PauseDialog::Create(GameScope& scope) {
    return Create(scope, std::make_unique<PauseHandle>(scope));
}

PauseDialog* PauseDialog::Create(GameScope& scope, std::unique_ptr<IPauseHandle> handle) {
    // The template must be registered before AddTopNode asks for its path. If no dialog can be
    // made, the handle is destroyed on return, as this function owns it until the move.
    EnsureScreenTemplates(scope.Runtime().resources());
    PauseDialog* dialog = UIMgr::AddTopNode<PauseDialog>(kPath);
    if (!dialog) return nullptr;
    dialog->_clsHandle = std::move(handle);
    dialog->OpenSelf();
    return dialog;
}

void PauseDialog::Awake() {
    DialogBase::Awake();
    _scope = &GameScope::Current();
    if (MButton* b = continueButton.Get())
        b->AddClick(MButton::Handler::Member(this, &PauseDialog::OnContinueClick));
    if (MButton* b = closeButton.Get())
        b->AddClick(MButton::Handler::Member(this, &PauseDialog::OnCloseClick));
    if (MButton* b = restartButton.Get())
        b->AddClick(MButton::Handler::Member(this, &PauseDialog::OnRestartClick));
    if (MButton* b = homeButton.Get()) b->AddClick(MButton::Handler::Member(this, &PauseDialog::OnHomeClick));
    if (Reported(*_scope)) CallHook(_scope->Services().logGamePause);
    _eventSubscriber.Subscribe<GameWinEvent>([this](GameWinEvent&) {
        // A victory closes the dialog without telling the handle anything, unless a button's
        // action is already closing it.
        if (disposed() || _leaving) return;
        _leaving = true;
        CloseSelf();
    });
}

void PauseDialog::OnDestroy() {
    // The win handler captures a bare this, so the subscription ends before the rest is taken
    // down.
    _eventSubscriber.Dispose();
    DialogBase::OnDestroy();
}

void PauseDialog::Continue() {
    if (disposed() || _leaving) return;
    // Set before the advert, so that presses made while it is up do nothing. The game goes on only
    // in the callback, whatever outcome text the advert reports.
    _leaving = true;
    const platform::Ref<PauseDialog> self(this);
    ShowInterstitial(_scope->Services().showPauseInterstitial, [self](std::string_view) {
        PauseDialog* dialog = self.Get();
        if (!dialog || dialog->disposed()) return;
        if (dialog->_clsHandle) dialog->_clsHandle->GameContinue();
        dialog->CloseSelf();
    });
}

void PauseDialog::OnContinueClick(MButton&) {
    Continue();
}

void PauseDialog::OnCloseClick(MButton&) {
    if (disposed() || _leaving) return;
    // Continue may already close the dialog, so the scope is copied first and no member is read
    // afterwards.
    GameScope* scope = _scope;
    Continue();
    if (Reported(*scope)) CallHook(scope->Services().logGamePauseClose, "Back");
}

void PauseDialog::OnRestartClick(MButton&) {
    if (disposed() || _leaving) return;
    // Here the energy is only checked; RestartStep takes it after the advert. When it is short,
    // _leaving stays false while the offer is open, so the other buttons still work, and the
    // offer's callback has to check the flag itself.
    if (CanPayRestart(*_scope)) {
        _leaving = true;
        const platform::Ref<PauseDialog> self(this);
        ShowInterstitial(_scope->Services().showRestartInterstitial, [self](std::string_view) {
            if (PauseDialog* dialog = self.Get()) dialog->RestartStep();
        });
        if (Reported(*_scope)) CallHook(_scope->Services().logGamePauseClose, "Replay");
        return;
    }
    // The offer may close long after: by then the level may be won, or the dialog gone with the screen.
    const platform::Ref<PauseDialog> self(this);
    GameScope* scope = _scope;
    OpenEnergyOffer(*_scope, [self, scope](bool obtained) {
        PauseDialog* dialog = self.Get();
        if (!obtained || !dialog || dialog->disposed() || dialog->_leaving) return;
        if (scope->Game().Status() == OperatingStatus::Win) return;
        dialog->RestartStep();
    });
}

void PauseDialog::RestartStep() {
    if (disposed()) return;
    // The check is repeated because time has passed in the advert or the offer. If the energy is
    // short by now, the guard is released and an offer opens without a callback, so the player has
    // to press restart again.
    if (!CanPayRestart(*_scope)) {
        _leaving = false;
        OpenEnergyOffer(*_scope, nullptr);
        return;
    }
    _leaving = true;
    const std::int32_t taken = TakeEnergy(RestartEnergyCost(*_scope), EnergyMgr::kPlaceResetLevel);
    // Only the game's own handle keeps the sum taken, and it needs it before GameRestart passes it
    // on. Other handles are simply told to restart.
    if (auto* handle = dynamic_cast<PauseHandle*>(_clsHandle.get())) handle->SetEnergyTaken(taken);
    // Made before the restart, which may take this dialog down; after it only the reference is
    // consulted.
    const platform::Ref<PauseDialog> self(this);
    if (_clsHandle) _clsHandle->GameRestart();
    if (PauseDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->CloseSelf();
}

void PauseDialog::OnHomeClick(MButton&) {
    if (disposed() || _leaving) return;
    _leaving = true;
    if (Reported(*_scope)) CallHook(_scope->Services().logGamePauseClose, "Home");
    // The level goes first, so the board is gone even while an advert holds up the switch.
    if (_clsHandle) _clsHandle->ReturnHome();
    const platform::Ref<PauseDialog> self(this);
    ShowInterstitial(_scope->Services().showNextOrHomeInterstitial, [self](std::string_view) {
        if (PauseDialog* dialog = self.Get(); dialog && !dialog->disposed()) dialog->CloseSelf();
        // Outside the check on the dialog: the switch to the main screen goes ahead even if the
        // dialog is gone. The black cut is lifted only once the scene reports that it is loaded.
        BlackCutDialog::Show([] { SceneMgr::LoadScene(kMainScene, [] { BlackCutDialog::Hide(); }); });
    });
}

}  // namespace quillo
