/*
 * Changes prop counts and announces the changes. The delta form of Modify records spending, reads
 * the old count and passes old and new to the absolute form, which writes through the property
 * setter and then emits the events. The ModifyShow forms emit the update event alone and leave the
 * counts as they are. Generic access goes through a table of getter and setter pointers keyed by
 * PropID.
 */
#include "economy/Bag.h"

#include "datacenter/DataBatch.h"
#include "economy/RecordPolicies.h"
#include "economy/Saturate.h"
#include "events/EventMgr.h"
#include "util/MDebug.h"

namespace quillo {
namespace {

void WarnNotABagProp(PropID id, std::string_view operation) {
    MDebug::LogWarning("Bag." + std::string(operation) + ": prop " + KeyText(id) + " is not a bag prop");
}

}  // namespace

// InitData runs before the bindings, so the dictionaries attach to maps already reset to their
// defaults.
BaseBag::BaseBag() {
    InitData();
    BindUnstoredDictionary(UseNum, "useNum", useNum);
    BindDictionary(UseTotalNum, "useTotalNum", useTotalNum);
}

RecordFields BaseBag::Fields() {
    using namespace policy;
    return {
        DBField("money", &BaseBag::money, 0, kSaveMax),
        DBField("energy", &BaseBag::energy, 0, kSaveMax),
        DBField("unlimitedEnergy", &BaseBag::unlimitedEnergy, "", kSaveRemote),
        DBField("energyAutoRecoveryUpLimit", &BaseBag::energyAutoRecoveryUpLimit, 0, kSaveMax),
        DBField("energyAutoRecoveryTime", &BaseBag::energyAutoRecoveryTime, "", kSaveRemote),
        DBField("useNum", &BaseBag::useNum, {}, kMemoryOnly),
        DBField("useTotalNum", &BaseBag::useTotalNum, {}, kSaveRemote),
        DBField("star", &BaseBag::star, 0, kSaveMax),
        DBField("trackNumber", &BaseBag::trackNumber, 0, kSaveMax),
    };
}

Bag::Bag()
    : _propCache{
          {PropID::Money, {&BaseBag::Money, &BaseBag::SetMoney}},
          {PropID::Energy, {&BaseBag::Energy, &BaseBag::SetEnergy}},
          {PropID::Star, {&BaseBag::Star, &BaseBag::SetStar}},
          {PropID::Track, {&BaseBag::TrackNumber, &BaseBag::SetTrackNumber}},
      } {}

std::string Bag::Key_Update(PropID id) {
    return "Update." + KeyText(id);
}

// Must name the same ids as _propCache. An id listed only here would pass the check in Modify,
// read as 0 and not be written, yet still emit events.
bool Bag::IsBagProp(PropID id) {
    return id == PropID::Money || id == PropID::Energy || id == PropID::Star || id == PropID::Track;
}

std::int32_t Bag::GetProp(PropID id) const {
    auto it = _propCache.find(id);
    if (it == _propCache.end()) return 0;
    return (this->*(it->second.first))();
}

void Bag::SetProp(PropID id, std::int32_t value) {
    auto it = _propCache.find(id);
    if (it == _propCache.end()) return;
    (this->*(it->second.second))(value);
}

// oldValue is not compared with the stored count; it serves the events alone. An empty place
// suppresses the tracking event.
void Bag::Modify(PropID id, std::int32_t oldValue, std::int32_t newValue, bool update,
                 std::string_view place) {
    if (!IsBagProp(id)) {
        WarnNotABagProp(id, "Modify");
        return;
    }
    SetProp(id, newValue);
    if (update) DispatcherUpdateProp(id, oldValue, newValue);
    if (!place.empty()) EventMgr::Emit(kTrackUpdateItem, {id, oldValue, newValue, std::string(place)});
}

std::int32_t Bag::Modify(PropID id, std::int32_t delta, bool update, std::string_view place) {
    if (!IsBagProp(id)) {
        WarnNotABagProp(id, "Modify");
        return 0;
    }
    // The spending total and the count are stored together.
    DataBatch batch;
    // Widened to 64 bits because negating the lowest int32 would overflow; the result 2147483648
    // is then clamped to 2147483647.
    if (delta < 0) RecordSpending(id, ClampToInt32(-static_cast<std::int64_t>(delta)));
    const std::int32_t oldValue = GetProp(id);
    // With a count of 10 and a delta of -3, spending grows by 3, the count becomes 7, and 10 is
    // returned.
    Modify(id, oldValue, ClampToInt32(static_cast<std::int64_t>(oldValue) + delta), update, place);
    return oldValue;
}

// Adds a positive amount to both tallies, each clamped at the int32 limit. Save is called for the
// all-time tally alone, since the per-run one is bound as unstored.
void Bag::RecordSpending(PropID id, std::int32_t spent) {
    std::int32_t used = 0;
    UseNum.TryGetValue(id, used);
    UseNum.Set(id, ClampToInt32(static_cast<std::int64_t>(used) + spent));
    std::int32_t total = 0;
    UseTotalNum.TryGetValue(id, total);
    UseTotalNum.Set(id, ClampToInt32(static_cast<std::int64_t>(total) + spent));
    UseTotalNum.Save();
}

void Bag::ModifyShow(PropID id, std::int32_t original) {
    DispatcherUpdateProp(id, original, GetProp(id));
}

void Bag::ModifyShow(PropID id) {
    const std::int32_t current = GetProp(id);
    DispatcherUpdateProp(id, current, current);
}

void Bag::ModifyShow(PropID id, std::int32_t raw, std::int32_t count) {
    DispatcherUpdateProp(id, raw, ClampToInt32(static_cast<std::int64_t>(raw) + count));
}

std::int32_t Bag::GetUseNum(PropID id) const {
    std::int32_t used = 0;
    UseNum.TryGetValue(id, used);
    return used;
}

void Bag::DispatcherUpdateProp(PropID id, std::int32_t oldValue, std::int32_t newValue) {
    EventMgr::Emit(Key_Update(id), {oldValue, newValue});
}

}  // namespace quillo
