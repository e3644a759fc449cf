/*
 * Chooses the level to play, moves energy for it and starts or restarts it. The two Enter
 * functions do their work inside the callback given to BlackCutDialog::EnterGame, where an empty
 * error from the game manager means success. On a failed start they end in
 * ReturnToMainAfterFailure, while RestartLevel stays on the game screen. TakeEnergy and
 * GiveEnergyBack work as a pair: what the first returns is what the second must be given.
 */
#include "screens/LevelEntry.h"

#include <string>

#include "economy/ConfigManager.h"
#include "economy/EnergyMgr.h"
#include "economy/base_const.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "screens/shared/SharedLevelStore.h"
#include "ui/BlackCutDialog.h"
#include "ui/SceneMgr.h"
#include "ui/TipDialog.h"

namespace quillo {

LevelChoice CurrentLevel(const GameScope& scope) {
    const IPlayerRecords* records = scope.Services().records;
    // Without a records service the defaults of LevelChoice apply: fixed level 1.
    if (!records) return {};
    const auto fixedCount = static_cast<std::int64_t>(ConfigManager::cfgLevelFixed().size());
    // With 100 fixed rows, MaxLv 100 still opens fixed level 100, and 101 moves on to the endless
    // levels.
    if (records->MaxLv() > fixedCount) return {records->MaxEndlessLv(), false};
    return {records->MaxLv(), true};
}

std::int32_t TakeEnergy(std::int32_t amount, std::string_view place) {
    if (amount <= 0) return 0;
    EnergyMgr& energy = EnergyMgr::Instance();
    // The amount taken is measured from the balance: 12 before and 7 after returns 5, and an
    // unchanged balance returns 0, so a later refund cannot exceed what was paid.
    const std::int32_t before = energy.GetEnergy();
    energy.ModifyEnergy(-amount, true, place);
    const std::int32_t after = energy.GetEnergy();
    return before > after ? before - after : 0;
}

void GiveEnergyBack(std::int32_t taken, std::string_view place) {
    if (taken <= 0) return;
    EnergyMgr::Instance().ModifyEnergy(taken, true, place);
}

void OpenEnergyOffer(GameScope& scope, std::function<void(bool obtained)> onClosed) {
    const auto& open = scope.Services().openEnergyOffer;
    if (open) {
        open(std::move(onClosed));
        return;
    }
    platform::Log::Info("not enough energy (no energy offer is set up)");
    // Without an offer the caller still gets its answer, false. A null onClosed, as
    // PlayCurrentLevel passes, is allowed.
    if (onClosed) onClosed(false);
}

bool PlayCurrentLevel(GameScope& scope) {
    if (!EnergyMgr::Instance().JudgeHaveEnergy()) {
        OpenEnergyOffer(scope, nullptr);
        return false;
    }
    EnterLevel(scope, CurrentLevel(scope), scope.BaseConstants().StartLevelEnergyNum);
    // True means that the fade was requested, not that the level loaded; EnterLevel deals with a
    // load failure itself.
    return true;
}

void EnterLevel(GameScope& scope, LevelChoice choice, std::int32_t energyCost) {
    // The callback keeps this pointer, so the scope must still exist when the callback runs; the
    // choice and the cost are held by value.
    GameScope* s = &scope;
    BlackCutDialog::EnterGame([s, choice, energyCost] {
        const std::int32_t taken = TakeEnergy(energyCost, EnergyMgr::kPlaceStartLevel);
        CallHook(s->Services().playSound, "StartLV");
        const std::optional<std::string> error = s->Game().InitGame(choice.level, choice.isFixed, false);
        if (!error) {
            CallHook(s->Services().logLevelStart, choice.isFixed, choice.level);
            return;
        }
        platform::Log::Error("the level does not open: " + *error);
        GiveEnergyBack(taken, EnergyMgr::kPlaceStartLevel);
        ReturnToMainAfterFailure();
    });
}

void EnterSharedLevel(GameScope& scope, const SharedLevelEntry& entry) {
    SharedPlay play;
    play.level = entry.level;
    play.code = entry.code;
    // Captures the folder and file instead of entry, because a win comes long after this call. A
    // failed save is only logged.
    play.keepStars = [dataDir = scope.Runtime().resources().dataDir(),
                      file = entry.file](std::int32_t stars) {
        const SharedStarsOutcome kept = KeepSharedStars(dataDir, file, stars);
        if (!kept.ok)
            platform::Log::Error("shared level: the stars are not kept: " + kept.error);
        else if (kept.improved)
            platform::Log::Info("shared level: " + file + " holds " + std::to_string(stars) + " stars");
    };
    GameScope* s = &scope;
    BlackCutDialog::EnterGame([s, play] {
        CallHook(s->Services().playSound, "StartLV");
        const std::optional<std::string> error = s->Game().InitShared(play, false);
        if (!error) return;
        platform::Log::Error("the shared level does not open: " + *error);
        ReturnToMainAfterFailure();
    });
}

std::int32_t RestartEnergyCost(GameScope& scope) {
    return scope.Game().IsShared() ? 0 : scope.BaseConstants().ResetLevelEnergyNum;
}

bool CanPayRestart(GameScope& scope) {
    return scope.Game().IsShared() || EnergyMgr::Instance().JudgeHaveEnergyInGame();
}

// Pass the amount TakeEnergy returned as energyTaken, not the nominal cost, or a failed reload
// would hand out energy that was never paid.
bool RestartLevel(GameScope& scope, std::int32_t energyTaken) {
    const std::optional<std::string> error = scope.Game().ResetGame(false);
    if (!error) return true;
    platform::Log::Error("the level does not restart: " + *error);
    GiveEnergyBack(energyTaken, EnergyMgr::kPlaceResetLevel);
    if (TipDialog* tip = TipDialog::Create(true)) tip->Show(kTipLevelNotLoaded);
    return false;
}

void ReturnToMainAfterFailure() {
    BlackCutDialog::Hide();
    SceneMgr::LoadScene(kMainScene);
    if (TipDialog* tip = TipDialog::Create(true)) tip->Show(kTipLevelNotLoaded);
}

}  // namespace quillo
