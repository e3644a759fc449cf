/*
 * Opens the in-game prop offer with a price looked up by prop, leaving the purchase itself to the
 * base dialog.
 */
#include "offers/GamePropNotEnoughDialog.h"

#include "economy/ConstManager.h"
#include "economy/DB.h"
#include "economy/level_const.h"
#include "offers/OfferTemplates.h"
#include "ui/UIMgr.h"

namespace quillo {

GamePropNotEnoughDialog* GamePropNotEnoughDialog::Create(PropID type) {
    const IntListMap& prices = level_const::Instance().PropGoldBuyData;
    const auto it = prices.find(static_cast<std::int32_t>(type));
    // Checked before the templates and the dialog are built, so a prop without a price entry never
    // puts a dialog on screen.
    if (it == prices.end()) return nullptr;
    EnsureOfferTemplates();
    GamePropNotEnoughDialog* dialog = UIMgr::AddSuperNode<GamePropNotEnoughDialog>(kPath);
    if (dialog) dialog->Init(type, it->second);
    return dialog;
}

void GamePropNotEnoughDialog::Start() {
    OpenSelf();
    ShowDailyAds(ConstManager::Instance().AdGetPropTrackTimePerDay, DB::Track().AdForPropTrack());
}

}  // namespace quillo
