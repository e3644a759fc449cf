#pragma once
// The energy offer ("EnergyNotEnoughDialog"): BuyOnceGetEnergyNum points for BuyEnergyNeedGold gold, or
// the advert amount of PropWatchAdsData (prop 1) for a rewarded video, at most AdGetEnergyTimePerDay
// a day. Below the recovery limit it also shows the time to the next point.

#include "offers/BuyPropDialog.h"

namespace quillo {

class EnergyNotEnoughDialog : public BuyPropDialog {
public:
    static constexpr const char* kPath = "EnergyNotEnoughDialog";
    // The panel's height when there is no time to wait for (the time-left row and the description go).
    static constexpr float kFullPanelHeight = 860.0f;

    explicit EnergyNotEnoughDialog(const Authoring<EnergyNotEnoughDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::SceneObject> _background, _timeLeftRoot, _description;

    // On the super layer and the stack; null when the template cannot be built.
    static EnergyNotEnoughDialog* Create();

    void ClickClose() override;
    void ClickGold() override;
    void ClickAds() override;

protected:
    void Start() override;
};

}  // namespace quillo
