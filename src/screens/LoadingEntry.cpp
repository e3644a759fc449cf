/*
 * Decides what happens when the main screen first appears. OnMainSceneShown gives the gift and
 * then enters the requested level, or the first one for a player still at level 1. A requested
 * level other than the free first one must pass the energy check, and otherwise the energy offer
 * opens.
 */
#include "screens/LoadingEntry.h"

#include <string>

#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/EnergyMgr.h"
#include "economy/PropID.h"
#include "economy/User.h"
#include "economy/base_const.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Log.h"

namespace quillo {

bool GiveNewPlayerGift(GameScope& scope) {
    Bag& bag = DB::Bag();
    // With gift amounts above zero the gift blocks its own repeat, since the bag is then no longer
    // empty.
    if (DB::User().MaxLv() != 1 || bag.Energy() != 0 || bag.TrackNumber() != 0) return false;
    const base_const& constants = scope.BaseConstants();
    EnergyMgr& energy = EnergyMgr::Instance();
    const std::int32_t before = energy.GetEnergy();
    // Tops the energy up to the initial amount instead of adding all of it: with 30 as the initial
    // amount and 3 present, 27 are added.
    if (constants.InitialtEnergyNum > before)
        energy.ModifyEnergy(constants.InitialtEnergyNum - before, true, kNewBieGiftPlace);
    bag.Modify(PropID::Track, bag.TrackNumber(), constants.PropStartNum, true, kNewBieGiftPlace);
    platform::Log::Info("start-up: the new-player gift: " + std::to_string(constants.InitialtEnergyNum) +
                        " energy, " + std::to_string(constants.PropStartNum) + " extra tracks");
    return true;
}

bool IsFreeStartLevel(const GameScope&, LevelChoice choice) {
    return choice.isFixed && choice.level == 1 && DB::User().MaxLv() == 1;
}

void OnMainSceneShown(GameScope& scope, std::optional<LevelChoice> requested) {
    CallHook(scope.Services().logBeginGame);
    // Must come before the energy check below, so that the gift can pay for a requested level.
    GiveNewPlayerGift(scope);
    if (requested) {
        if (IsFreeStartLevel(scope, *requested)) {
            EnterLevel(scope, *requested, 0);
            return;
        }
        if (!EnergyMgr::Instance().JudgeHaveEnergy()) {
            platform::Log::Info("start-up: not enough energy for level " + std::to_string(requested->level));
            OpenEnergyOffer(scope, nullptr);
            return;
        }
        EnterLevel(scope, *requested, scope.BaseConstants().StartLevelEnergyNum);
        return;
    }
    if (DB::User().MaxLv() == 1) EnterLevel(scope, {1, true}, 0);
}

}  // namespace quillo
