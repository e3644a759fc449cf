/*
 * Shows energy in one of three states: unlimited by configuration, unlimited for a time, or
 * counted in points. RefreshUI alone picks the state; events, regained focus and the end of a
 * countdown all lead back to it. Awake adds the listeners and OnDestroy removes the same ones, so
 * the two must be changed together.
 */
#include "offers/UpdateEnergy.h"

#include <string>

#include "datacenter/AppUtil.h"
#include "economy/Bag.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "events/EventMgr.h"
#include "offers/EnergyNotEnoughDialog.h"
#include "offers/UpdateProp.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "ui/MButton.h"
#include "util/GameContext.h"
#include "util/MUtil.h"

namespace quillo {

void UpdateEnergy::Awake() {
    if (MButton* b = addButton.Get()) b->AddClick(MButton::Handler::Member(this, &UpdateEnergy::OnAddClick));
    if (platform::ui::Text* t = energyValueTex.Get()) t->SetText("");
    if (platform::ui::Text* t = timeValueTex.Get()) t->SetText("");
    EventMgr::On(Bag::Key_Update(PropID::Energy), this, &UpdateEnergy::OnEnergyUpdate);
    EventMgr::On(EnergyMgr::EventUpdateUnlimitedEnergyChange, this, &UpdateEnergy::OnLimitEvent);
    EventMgr::On(kUpLimitChange, this, &UpdateEnergy::OnLimitEvent);
    // The returned id is kept because the callback holds this and must be removed in OnDestroy.
    _focusListener = AppUtil::OnAppFocus([this](bool focused) {
        if (focused) RefreshUI();
    });
}

void UpdateEnergy::Start() {
    RefreshUI();
}

void UpdateEnergy::OnDestroy() {
    EventMgr::Off(Bag::Key_Update(PropID::Energy), this, &UpdateEnergy::OnEnergyUpdate);
    EventMgr::Off(EnergyMgr::EventUpdateUnlimitedEnergyChange, this, &UpdateEnergy::OnLimitEvent);
    EventMgr::Off(kUpLimitChange, this, &UpdateEnergy::OnLimitEvent);
    AppUtil::RemoveAppFocus(_focusListener);
    StopCount();
}

// The counts passed in are ignored; RefreshUI reads the current state from EnergyMgr.
void UpdateEnergy::OnEnergyUpdate(int, int) {
    RefreshUI();
}

void UpdateEnergy::OnLimitEvent() {
    RefreshUI();
}

void UpdateEnergy::OnAddClick(MButton&) {
    EnergyNotEnoughDialog::Create();
    SendHomeButtonClick("LifeButton");
}

void UpdateEnergy::ShowIcon(bool unlimited) {
    if (platform::SceneObject* icon = unlimitedEnergyIconObj.Get()) icon->SetActive(unlimited);
    if (platform::ui::Text* t = energyValueTex.Get()) t->sceneObject().SetActive(!unlimited);
}

// _isShow set to false wins over every request to show the time.
void UpdateEnergy::ShowTime(bool shown) {
    if (platform::ui::Text* t = timeValueTex.Get()) t->sceneObject().SetActive(shown && _isShow);
}

void UpdateEnergy::RefreshUI() {
    // Has to come before any branch: a countdown left running would go on writing the time text
    // over the new state.
    StopCount();
    EnergyMgr& energy = EnergyMgr::Instance();
    auto showAdd = [this](bool shown) {
        if (MButton* b = addButton.Get()) b->sceneObject().SetActive(shown);
    };
    if (energy.JudgeConfiguredUnlimitedEnergy()) {
        showAdd(false);
        ShowIcon(true);
        ShowTime(true);
        return;
    }
    const std::int32_t unlimitedLeft = energy.GetUnlimitedEnergy();
    showAdd(unlimitedLeft <= 0);
    if (unlimitedLeft > 0) {
        ShowIcon(true);
        ShowTime(false);
        // The countdown is needed even with its text hidden, because its end calls RefreshUI and
        // so leaves the unlimited state.
        CountDown(unlimitedLeft, true);
        return;
    }
    ShowIcon(false);
    const std::int32_t points = energy.GetEnergy();
    if (platform::ui::Text* t = energyValueTex.Get())
        t->SetText(std::to_string(points) + "/" +
                   std::to_string(base_const::Instance().EnergyRecoverUpperLimit));
    // Points can stand above the limit as well as at it; in both cases no recovery is counted
    // down.
    if (points >= energy.GetEnergyAutoRecoveryUpLimit()) {
        ShowTime(false);
        return;
    }
    ShowTime(true);
    CountDown(energy.GetToNextAutoRecoveryTime(), false);
}

void UpdateEnergy::CountDown(std::int32_t seconds, bool days) {
    // Captures this and days by value because the tween calls it after CountDown has returned.
    auto write = [this, days](int left) {
        if (platform::ui::Text* t = timeValueTex.Get())
            t->SetText(days ? MUtil::Helper::FormatTimerD(left)
                            : MUtil::Helper::FormatTimer(left, true, true));
    };
    write(seconds);
    if (seconds <= 0) {
        // Nothing to wait for (a clock set back can read as 0): the next event or refresh moves on.
        return;
    }
    // The duration equals the start value, so the number falls by one each second: 90 reaches 0
    // after 90 seconds. Unscaled time keeps that pace whatever the game's time scale is.
    _count = GameContext::Current()
                 .Runtime()
                 .tweens()
                 .Counter(seconds, 0, static_cast<float>(seconds), write)
                 .SetUpdate(platform::UpdateType::Unscaled)
                 .SetLink(*this)
                 .OnComplete([this] {
                     // The handle is cleared before the refresh, so StopCount does not kill the
                     // tween that is just completing. Clearing it afterwards would lose the handle
                     // of a countdown the refresh has started.
                     _count = {};
                     RefreshUI();
                 });
}

void UpdateEnergy::StopCount() {
    if (_count.IsActive()) _count.Kill();
    _count = {};
}

}  // namespace quillo
