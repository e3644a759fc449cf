/*
 * Sells energy through the shared buy dialog. Create builds the dialog and passes the configured
 * price and amount to Init, and Start opens it and fits the panel to the player's current energy.
 * The gold and advert handlers are replaced because energy is credited through EnergyMgr instead
 * of the bag, while Grant and WatchAd still come from the base class.
 */
#include "offers/EnergyNotEnoughDialog.h"

#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "offers/OfferTemplates.h"
#include "platform/ui/RectTransform.h"
#include "services/AdPlaces.h"
#include "ui/UIMgr.h"

namespace quillo {

EnergyNotEnoughDialog* EnergyNotEnoughDialog::Create() {
    EnsureOfferTemplates();
    EnergyNotEnoughDialog* dialog = UIMgr::AddSuperNode<EnergyNotEnoughDialog>(kPath);
    if (!dialog) return nullptr;
    const base_const& c = base_const::Instance();
    dialog->Init(PropID::Energy, c.BuyEnergyNeedGold, c.BuyOnceGetEnergyNum);
    return dialog;
}

void EnergyNotEnoughDialog::Start() {
    OpenSelf();
    const base_const& c = base_const::Instance();
    // At or above the recovery limit there is no next point to wait for, so the time row and
    // description go and the panel's height is set to match; its width is kept.
    if (DB::Bag().Energy() >= c.EnergyRecoverUpperLimit) {
        if (platform::SceneObject* o = _timeLeftRoot.Get()) o->SetActive(false);
        if (platform::SceneObject* o = _description.Get()) o->SetActive(false);
        if (platform::SceneObject* o = _background.Get()) {
            if (auto* rect = o->GetComponent<platform::ui::RectTransform>())
                rect->SetSizeDelta({rect->sizeDelta().x, kFullPanelHeight});
        }
    }
    ShowDailyAds(c.AdGetEnergyTimePerDay, DB::Track().AdForEnergy());
}

void EnergyNotEnoughDialog::ClickClose() {
    CloseSelf();
}

void EnergyNotEnoughDialog::ClickGold() {
    const std::int32_t price = base_const::Instance().BuyEnergyNeedGold;
    Bag& bag = DB::Bag();
    if (bag.GetProp(PropID::Money) < price) {
        CloseSelf();
        return;
    }
    // The gold is taken from the bag first, then the energy is added, and Grant closes last with
    // the success noted.
    bag.Modify(PropID::Money, -price, true, "BuyEnergy");
    EnergyMgr::Instance().ModifyEnergy(base_const::Instance().BuyOnceGetEnergyNum, true, "Gold");
    Grant();
}

void EnergyNotEnoughDialog::ClickAds() {
    WatchAd(static_cast<std::int32_t>(AdRewardPlace::AdGetEnergy), [this] {
        EnergyMgr::Instance().ModifyEnergy(WatchAdsGetNumber, true, "Ads");
        // Counted only once a video has succeeded, so an aborted one does not use up the day's
        // allowance that Start shows.
        DB::Track().SetAdForEnergy(DB::Track().AdForEnergy() + 1);
        Grant();
    });
}

}  // namespace quillo
