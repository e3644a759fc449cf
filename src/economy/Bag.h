#pragma once
// The player's countable goods (gold, energy, bag stars, track props), stored under "Bag", and the one
// way they change: Modify, which writes the new count, tells the screens through the update event and
// reports the change with its place on "TrackUpdateItem".
//
// Only Money, Energy, Star and Track are bag props; every generic operation ignores any other id.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/PropID.h"
#include "economy/RecordProperty.h"

namespace quillo {

class BaseBag : public DataModel {
public:
    BaseBag();
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    QUILLO_RECORD_PROPERTY(std::int32_t, Money, money)
    QUILLO_RECORD_PROPERTY(std::int32_t, Energy, energy)
    // End of the unlimited-energy period, local "yyyyMMddHHmmss"; empty when none.
    QUILLO_RECORD_PROPERTY(std::string, UnlimitedEnergy, unlimitedEnergy)
    QUILLO_RECORD_PROPERTY(std::int32_t, EnergyAutoRecoveryUpLimit, energyAutoRecoveryUpLimit)
    // Start of the running recovery period, local "yyyyMMddHHmmss"; empty when none runs.
    QUILLO_RECORD_PROPERTY(std::string, EnergyAutoRecoveryTime, energyAutoRecoveryTime)
    QUILLO_RECORD_PROPERTY(std::int32_t, Star, star)
    QUILLO_RECORD_PROPERTY(std::int32_t, TrackNumber, trackNumber)

    // Props spent in this run of the game (kept in memory) and over all time (stored as a whole).
    DBDictionary<PropID, std::int32_t> UseNum;
    DBDictionary<PropID, std::int32_t> UseTotalNum;

protected:
    std::int32_t money;
    std::int32_t energy;
    std::string unlimitedEnergy;
    std::int32_t energyAutoRecoveryUpLimit;
    std::string energyAutoRecoveryTime;
    std::map<PropID, std::int32_t> useNum;
    std::map<PropID, std::int32_t> useTotalNum;
    std::int32_t star;
    std::int32_t trackNumber;
};

class Bag final : public BaseBag {
public:
    Bag();

    // The update event of a prop: "Update." + its member name ("Update.Money"), with (old, new).
    static std::string Key_Update(PropID id);
    static constexpr std::string_view kTrackUpdateItem = "TrackUpdateItem";

    // The count of a bag prop; 0 for any other id.
    std::int32_t GetProp(PropID id) const;
    // Sets a bag prop through its property (which saves at once); nothing for any other id.
    void SetProp(PropID id, std::int32_t value);

    // Sets the count to newValue; with update, emits the update event with (oldValue, newValue); with
    // a place, emits "TrackUpdateItem" with (id, oldValue, newValue, place).
    void Modify(PropID id, std::int32_t oldValue, std::int32_t newValue, bool update, std::string_view place);
    // Adds delta (spending recorded when it is negative) and returns the count before. There is no
    // lower bound: callers check the count before spending. Counts stop at the int32 limits.
    std::int32_t Modify(PropID id, std::int32_t delta, bool update, std::string_view place);
    std::int32_t Modify(PropID id, std::int32_t delta, std::string_view place) {
        return Modify(id, delta, true, place);
    }

    // Replays an increase applied earlier without an event: (original, current count).
    void ModifyShow(PropID id, std::int32_t original);
    // (current, current).
    void ModifyShow(PropID id);
    // (raw, raw + count).
    void ModifyShow(PropID id, std::int32_t raw, std::int32_t count);

    // Props of that id spent in this run.
    std::int32_t GetUseNum(PropID id) const;

    static bool IsBagProp(PropID id);

private:
    using Getter = const std::int32_t& (BaseBag::*)() const;
    using Setter = void (BaseBag::*)(std::int32_t);

    void RecordSpending(PropID id, std::int32_t spent);
    void DispatcherUpdateProp(PropID id, std::int32_t oldValue, std::int32_t newValue);

    std::map<PropID, std::pair<Getter, Setter>> _propCache;
};

}  // namespace quillo
