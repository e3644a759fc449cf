#pragma once
// The buy dialog for a prop during play ("BuyProp/GamePropNotEnoughDialog"): the price comes from
// level_const.PropGoldBuyData, and the track prop's adverts are limited per day
// (ConstManager.AdGetPropTrackTimePerDay against Track.adForPropTrack).

#include <cstdint>

#include "offers/BuyPropDialog.h"

namespace quillo {

class GamePropNotEnoughDialog : public BuyPropDialog {
public:
    static constexpr const char* kPath = "BuyProp/GamePropNotEnoughDialog";

    explicit GamePropNotEnoughDialog(const Authoring<GamePropNotEnoughDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // On the super layer and the stack, priced by its PropGoldBuyData entry. Null when the prop has no
    // entry (the caller tells the player with a tip) or the template cannot be built.
    static GamePropNotEnoughDialog* Create(PropID type);

protected:
    void Start() override;
};

}  // namespace quillo
