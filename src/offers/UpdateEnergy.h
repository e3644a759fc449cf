#pragma once
// The energy counter: points against the recovery limit ("3/5") with the time to the next point, or the
// unlimited icon while energy is not counted. The countdowns run on real time and refresh the widget
// when they reach 0, which is what moves the count on while a screen stays open. Its add button opens
// the energy offer. It also refreshes when the app regains focus (time passed while it was away). Every
// part is optional.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class UpdateEnergy : public platform::Component {
public:
    // The named event of a raised recovery limit (nothing in the game raises it yet).
    static constexpr const char* kUpLimitChange = "Update_EnergyAutoReplyUpLimit_Change";

    explicit UpdateEnergy(const Authoring<UpdateEnergy>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Text> energyValueTex, timeValueTex;
    platform::Ref<MButton> addButton;
    platform::Ref<platform::SceneObject> unlimitedEnergyIconObj;
    bool _isShow = true;  // whether this widget shows the countdown text at all

    void RefreshUI();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnergyUpdate(int last, int end);
    void OnLimitEvent();
    void OnAddClick(MButton& button);
    void ShowIcon(bool unlimited);
    void ShowTime(bool shown);
    // Counts seconds down to 0 on the time text, written by format, then refreshes.
    void CountDown(std::int32_t seconds, bool days);
    void StopCount();

    platform::Tween _count;
    int _focusListener = 0;
};

}  // namespace quillo
