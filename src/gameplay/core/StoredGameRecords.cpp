/*
 * Connects the game's record and level selection interfaces to the stored data in DB and to
 * LevelManager. StoredPlayerRecords keeps no state of its own: its calls go straight to DB or the
 * preference store, so separate instances work on the same records. UseStoredGameRecords plugs
 * both adapters into the services of a context, and game code then reaches them through those
 * interfaces.
 */
#include "gameplay/core/StoredGameRecords.h"

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/DB.h"
#include "economy/PropID.h"
#include "gameplay/core/GameScope.h"
#include "progression/LevelManager.h"
#include "util/GameContext.h"

namespace quillo {

void StoredPlayerRecords::BeginChange() {
    PlayerPrefsOperator::Store().Begin();
}
bool StoredPlayerRecords::CommitChange() {
    return PlayerPrefsOperator::Store().Commit();
}

std::int32_t StoredPlayerRecords::CurLv() const {
    return DB::User().CurLv();
}
void StoredPlayerRecords::SetCurLv(std::int32_t level) {
    DB::User().SetCurLv(level);
}
std::int32_t StoredPlayerRecords::MaxLv() const {
    return DB::User().MaxLv();
}
void StoredPlayerRecords::SetMaxLv(std::int32_t level) {
    DB::User().SetMaxLv(level);
}
std::int32_t StoredPlayerRecords::MaxEndlessLv() const {
    return DB::User().MaxEndlessLv();
}
void StoredPlayerRecords::SetMaxEndlessLv(std::int32_t level) {
    DB::User().SetMaxEndlessLv(level);
}
std::int32_t StoredPlayerRecords::StarNumber() const {
    return DB::User().StarNumber();
}
void StoredPlayerRecords::SetStarNumber(std::int32_t stars) {
    DB::User().SetStarNumber(stars);
}

std::optional<std::int32_t> StoredPlayerRecords::GetLevelStars(bool isFixed, std::int32_t level) const {
    User& user = DB::User();
    std::int32_t stars = 0;
    // A level without an entry gives nullopt, which keeps it apart from a level stored with 0
    // stars.
    if (!(isFixed ? user.LevelStars : user.EndlessLevelStars).TryGetValue(level, stars)) return std::nullopt;
    return stars;
}

void StoredPlayerRecords::SetLevelStars(bool isFixed, std::int32_t level, std::int32_t stars) {
    User& user = DB::User();
    // Bound by reference, so the changes below reach the user's own dictionary. Fixed and endless
    // levels have separate ones, so level 5 can have a star count in each.
    auto& dictionary = isFixed ? user.LevelStars : user.EndlessLevelStars;
    // The old count is not compared with the new one here, so a caller that wants to keep the best
    // result must compare before calling.
    if (!dictionary.ContainsKey(level)) {
        dictionary.Add(level, stars, true);
        return;
    }
    dictionary.Set(level, stars);
    dictionary.Save();
}

void StoredPlayerRecords::AddHardLevel(bool isFixed, std::int32_t level) {
    User& user = DB::User();
    (isFixed ? user.HardLevelList : user.HardEndlessLevelList).Add(level, true);
}

std::int32_t StoredPlayerRecords::BagTrackNumber() const {
    return DB::Bag().TrackNumber();
}

void StoredPlayerRecords::ModifyBagTrack(std::int32_t delta, bool update, std::string_view place) {
    DB::Bag().Modify(PropID::Track, delta, update, place);
}

std::optional<cfgLevelData> StoredLevelSelection::GetLevelInfo(std::int32_t level, bool isFixed) {
    if (_levels == nullptr) return std::nullopt;
    return _levels->GetLevelInfo(level, isFixed);
}

std::int32_t StoredLevelSelection::GetUnlockStarNumberInEndlessLevel(std::int32_t level) {
    return _levels != nullptr ? _levels->GetUnlockStarNumberInEndlessLevel(level) : 0;
}

void UseStoredGameRecords(GameContext& context) {
    GameServices& services = GameScope::Of(context).Services();
    // The services receive the address of an object that the context hands out by reference, so
    // that object must live as long as the services use it.
    services.records = &context.Get<StoredPlayerRecords>();
    auto& selection = context.Get<StoredLevelSelection>();
    // Set before the selection is published below, because without a manager it answers nullopt
    // for every level and 0 for every star gate.
    selection.SetLevels(&LevelManager::Instance());
    services.levels = &selection;
}

}  // namespace quillo
