/*
 * Creates the six player records once per game context and hands out references to them. The
 * accessors all go through Records(), which looks up the context's pointer set and runs Init when
 * it is missing. DailyLogin updates Track in one batch before flushing, while WipeAllData clears
 * the store and then the records in memory.
 */
#include "economy/DB.h"

#include <limits>
#include <string>

#include "datacenter/DataBatch.h"
#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "events/EventMgr.h"
#include "timing/DateTimeExtend.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The records of the current context; the data manager owns them.
struct DBRecords {
    quillo::Account* account = nullptr;
    quillo::Bag* bag = nullptr;
    quillo::Chest* chest = nullptr;
    quillo::Other* other = nullptr;
    quillo::Track* track = nullptr;
    quillo::User* user = nullptr;
};

// Looks the set up again on each call instead of caching it, so a change of current context
// switches records too. The second Find is needed because the first may have returned null.
DBRecords& Records() {
    GameContext& context = GameContext::Current();
    DBRecords* records = context.Find<DBRecords>();
    if (!records || !records->user) {
        DB::Init();
        records = context.Find<DBRecords>();
    }
    return *records;
}

// Stops at the top of the range, as signed overflow is undefined: 2147483647 stays 2147483647.
std::int32_t PlusOne(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

}  // namespace

void DB::Init() {
    GameContext& context = GameContext::Current();
    if (IsInitialized()) return;
    DataManager& manager = DataManager::I();
    DBRecords records;
    records.account = &manager.Create<quillo::Account>();
    records.bag = &manager.Create<quillo::Bag>();
    records.chest = &manager.Create<quillo::Chest>();
    records.other = &manager.Create<quillo::Other>();
    records.track = &manager.Create<quillo::Track>();
    records.user = &manager.Create<quillo::User>();
    // Published only once all six pointers are filled, which is why testing user alone is enough
    // elsewhere.
    context.Get<DBRecords>() = records;
}

bool DB::IsInitialized() {
    const DBRecords* records = GameContext::Current().Find<DBRecords>();
    return records && records->user;
}

quillo::Account& DB::Account() {
    return *Records().account;
}
quillo::Bag& DB::Bag() {
    return *Records().bag;
}
quillo::Chest& DB::Chest() {
    return *Records().chest;
}
quillo::Other& DB::Other() {
    return *Records().other;
}
quillo::Track& DB::Track() {
    return *Records().track;
}
quillo::User& DB::User() {
    return *Records().user;
}

bool DB::DailyLogin() {
    quillo::Track& track = Track();
    DataBatch batch;
    track.SetOpenAppCount(PlusOne(track.OpenAppCount()));

    const int today = DateTimeExtend::UtcNow().DayOfYear();
    // Tests for a difference, not for a later day, so day 365 followed by day 1 counts as new. A
    // fresh record holds 0, which no day of the year equals.
    const bool newDay = today != track.LastLoginDay();
    if (newDay) {
        track.SetLastLoginDay(today);
        track.SetPlayDays(PlusOne(track.PlayDays()));
        track.SetAdForEnergy(0);
        track.SetAdForPropTrack(0);
    }

    // Local time, unlike the UTC day above: at UTC+8, 07:00 on 2 March still belongs to 1 March
    // for newDay.
    const DateTime now = DateTimeExtend::Now();
    track.dtCurDay = now.Date();
    track.SetLoginTime(DateTimeExtend::ToStringBy(now, kLoginTimeFormat));
    batch.Commit();
    PlayerPrefsOperator::Save();
    return newDay;
}

void DB::WipeAllData() {
    Init();
    PlayerPrefsOperator::DeleteAll();
    DataManager::I().InitLocalDataAll();
    EventMgr::Emit(kInitLocalDataAll);
    // Read after the reset, so listeners receive the default gold.
    const std::int32_t money = Bag().Money();
    EventMgr::Emit(quillo::Bag::Key_Update(PropID::Money), {money, money});
}

}  // namespace quillo
