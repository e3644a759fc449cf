/*
 * Keeps four on/off switches in step with the stored settings. Start gives each button its stored
 * state and a handler; a press runs Flip, which turns the button's interactable flag over, and the
 * handler stores the result. Sound, music and vibration then pass it on to a service hook as well.
 * The flag on the button is the only state the view works from.
 */
#include "screens/settings/SettingControlSwitchView.h"

#include "economy/DB.h"
#include "economy/Settings.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "ui/MButton.h"

namespace quillo {
namespace {

void Bind(MButton* button, SettingControlSwitchView* owner,
          void (SettingControlSwitchView::*method)(MButton&), bool on) {
    if (!button) return;
    button->AddClick(MButton::Handler::Member(owner, method));
    // An off switch is a non-interactable button, so its press arrives as an un-click. Without
    // this second binding a switch could be turned off but not on again.
    button->AddUnClick(MButton::Handler::Member(owner, method));
    button->SetInteractable(on);
}

// Flips a switch's button; the new state.
bool Flip(MButton& button) {
    const bool on = !button.interactable();
    button.SetInteractable(on);
    return on;
}

}  // namespace

void SettingControlSwitchView::Start() {
    const User& user = DB::User();
    Bind(soundBtn.Get(), this, &SettingControlSwitchView::OnSound, user.BSound());
    Bind(musicBtn.Get(), this, &SettingControlSwitchView::OnMusic, user.BMusic());
    Bind(vibrateBtn.Get(), this, &SettingControlSwitchView::OnVibrate, user.BVibrate());
    Bind(colourMarksBtn.Get(), this, &SettingControlSwitchView::OnColourMarks, Settings::ColourMarks());
}

void SettingControlSwitchView::OnSound(MButton& button) {
    const bool on = Flip(button);
    if (DB::User().BSound() != on) DB::User().SetBSound(on);
    // Called even when the record already held this value, so the service follows the button
    // either way.
    CallHook(GameScope::Current().Services().setSoundOn, on);
}

void SettingControlSwitchView::OnMusic(MButton& button) {
    const bool on = Flip(button);
    if (DB::User().BMusic() != on) DB::User().SetBMusic(on);
    CallHook(GameScope::Current().Services().setMusicOn, on);
}

void SettingControlSwitchView::OnVibrate(MButton& button) {
    const bool on = Flip(button);
    if (DB::User().BVibrate() != on) DB::User().SetBVibrate(on);
    CallHook(GameScope::Current().Services().setShockOn, on);
}

void SettingControlSwitchView::OnColourMarks(MButton& button) {
    // The setter stores only a change and tells the board views.
    Settings::SetColourMarks(Flip(button));
}

}  // namespace quillo
