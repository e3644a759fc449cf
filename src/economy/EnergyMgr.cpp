#include "economy/EnergyMgr.h"

#include <algorithm>
#include <string>

#include "datacenter/DataBatch.h"
#include "economy/AnalyticsSeam.h"
#include "economy/DB.h"
#include "economy/Saturate.h"
#include "economy/base_const.h"
#include "events/EventMgr.h"
#include "timing/DateTimeExtend.h"
#include "util/MDebug.h"
#include "util/Singleton.h"

namespace quillo {
namespace {

// Whole seconds from one instant to a later one (negative when "to" is earlier); the fraction is cut.
std::int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
    return (to.UnixMillis() - from.UnixMillis()) / 1000;
}

DateTime PlusSeconds(const DateTime& local, std::int64_t seconds) {
    return DateTime::FromUnixMillisLocal(local.UnixMillis() + seconds * 1000);
}

// The start of the running recovery period: now when none runs. A stored text that cannot be read
// would hold the period at "now" for ever and stop recovery, so it is replaced by now.
DateTime ReadPeriodStart(Bag& bag, const DateTime& now) {
    const std::string& text = bag.EnergyAutoRecoveryTime();
    if (text.empty()) return now;
    const DateTime start = DateTimeExtend::ParseFull(DateTime::MinValue(), text, true);
    if (start != DateTime::MinValue()) return start;
    MDebug::LogWarning("energy recovery time '" + text + "' is unreadable; the period starts now");
    bag.SetEnergyAutoRecoveryTime(DateTimeExtend::ToStringFull(now));
    return now;
}

const base_const& Config() {
    return base_const::Instance();
}

}  // namespace

EnergyMgr& EnergyMgr::Instance() {
    return Singleton<EnergyMgr>::Instance();
}

std::int32_t EnergyMgr::GetEnergy() {
    AddRestoredEnergy();
    return DB::Bag().Energy();
}

bool EnergyMgr::JudgeConfiguredUnlimitedEnergy() const {
    const std::int32_t level = Config().UnlimitedEnergyLv;
    return level == -1 || DB::User().MaxLv() < level;
}

std::int32_t EnergyMgr::GetUnlimitedEnergy() {
    Bag& bag = DB::Bag();
    const DateTime now = DateTimeExtend::Now();
    const DateTime end = DateTimeExtend::ParseFull(now, bag.UnlimitedEnergy(), true);
    const std::int32_t left = ClampToInt32(std::max<std::int64_t>(0, SecondsBetween(now, end)));
    if (left == 0 && !bag.UnlimitedEnergy().empty()) bag.SetUnlimitedEnergy("");
    return left;
}

bool EnergyMgr::JudgeUnlimitedEnergyState() {
    return JudgeConfiguredUnlimitedEnergy() || GetUnlimitedEnergy() > 0;
}

bool EnergyMgr::JudgeHaveEnergy() {
    return JudgeUnlimitedEnergyState() || GetEnergy() >= Config().StartLevelEnergyNum;
}

bool EnergyMgr::JudgeHaveEnergyInGame() {
    return JudgeUnlimitedEnergyState() || GetEnergy() >= Config().ResetLevelEnergyNum;
}

std::int32_t EnergyMgr::GetEnergyAutoRecoveryUpLimit() const {
    return std::max(DB::Bag().EnergyAutoRecoveryUpLimit(), Config().EnergyRecoverUpperLimit);
}

void EnergyMgr::AddRestoredEnergy() {
    if (JudgeUnlimitedEnergyState()) return;
    Bag& bag = DB::Bag();
    const std::int32_t limit = GetEnergyAutoRecoveryUpLimit();
    if (bag.Energy() >= limit) {
        // Filled up some other way (a reward, the bag directly): a period left running would pay out
        // its whole age the next time energy falls below the limit.
        if (!bag.EnergyAutoRecoveryTime().empty()) bag.SetEnergyAutoRecoveryTime("");
        return;
    }
    const DateTime now = DateTimeExtend::Now();
    const DateTime start = ReadPeriodStart(bag, now);
    const std::int64_t cycle = Config().EnergyRecoverCycle;
    const std::int64_t n = cycle > 0 ? SecondsBetween(start, now) / cycle : 0;
    if (n <= 0) return;

    // The period moved on and the energy it paid are stored together.
    DataBatch batch;
    const std::int64_t energy = bag.Energy();
    if (energy + n < limit) {
        // The rest of a partial cycle carries over.
        bag.SetEnergyAutoRecoveryTime(DateTimeExtend::ToStringFull(PlusSeconds(start, n * cycle)));
    } else if (!bag.EnergyAutoRecoveryTime().empty()) {
        bag.SetEnergyAutoRecoveryTime("");
    }
    const std::int64_t gain = n - std::max<std::int64_t>(0, energy + n - limit);
    // The period was moved on first, so the nested read in ModifyEnergy adds nothing more.
    if (gain > 0) ModifyEnergy(ClampToInt32(gain), true, kPlaceTime);
}

std::int32_t EnergyMgr::ModifyEnergy(std::int32_t increment, bool isSendUpdateEvent, std::string_view place) {
    const std::int32_t oldValue = GetEnergy();
    if (increment < 0 && JudgeUnlimitedEnergyState()) {
        SendDeduct(kUnlimitedDeductNum, place);
        return oldValue;
    }
    Bag& bag = DB::Bag();
    DataBatch batch;
    const std::int32_t newValue =
        ClampToInt32(std::max<std::int64_t>(static_cast<std::int64_t>(oldValue) + increment, 0));
    if (newValue >= Config().EnergyRecoverUpperLimit && !bag.EnergyAutoRecoveryTime().empty())
        bag.SetEnergyAutoRecoveryTime("");
    bag.Modify(PropID::Energy, oldValue, newValue, isSendUpdateEvent, place);
    if (increment >= 0) {
        SendGain(increment, false, place);
    } else {
        SendDeduct(increment, place);
    }
    return oldValue;
}

void EnergyMgr::ModifyUnlimitedEnergy(std::int64_t seconds, std::string_view place) {
    Bag& bag = DB::Bag();
    DataBatch batch;
    const std::int32_t oldValue = GetEnergy();
    const std::int32_t limit = Config().EnergyRecoverUpperLimit;
    if (oldValue < limit) bag.Modify(PropID::Energy, oldValue, limit, false, "");

    const DateTime now = DateTimeExtend::Now();
    DateTime end = DateTimeExtend::ParseFull(now, bag.UnlimitedEnergy(), true);
    if (end < now) end = now;
    bag.SetUnlimitedEnergy(DateTimeExtend::ToStringFull(PlusSeconds(end, seconds)));

    SendGain(seconds, true, place);
    EventMgr::Emit(EventUpdateUnlimitedEnergyChange);
}

std::int32_t EnergyMgr::GetToNextAutoRecoveryTime() {
    Bag& bag = DB::Bag();
    const DateTime now = DateTimeExtend::Now();
    // The period starts here: the energy widget asks as soon as energy is below the limit.
    if (bag.EnergyAutoRecoveryTime().empty())
        bag.SetEnergyAutoRecoveryTime(DateTimeExtend::ToStringFull(now));
    const DateTime start = ReadPeriodStart(bag, now);
    return ClampToInt32(std::max<std::int64_t>(0, Config().EnergyRecoverCycle - SecondsBetween(start, now)));
}

void EnergyMgr::SendDeduct(std::int32_t amount, std::string_view place) {
    AnalyticsSeam::Send({"Deduct_Energy",
                         {{"Remaining_Energy", std::int64_t{DB::Bag().Energy()}},
                          {"DeductNum", std::int64_t{amount}},
                          {"DeductType", std::string(place)}}});
}

void EnergyMgr::SendGain(std::int64_t amount, bool isPeriod, std::string_view place) {
    AnalyticsSeam::Send({"Get_Energy",
                         {{"Type", std::string(place)},
                          {"EnergyType", std::string(isPeriod ? "Time" : "Num")},
                          {"EnergyCount", amount}}});
}

}  // namespace quillo
