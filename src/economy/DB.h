#pragma once
// The six player records, reachable from anywhere in the game:
//
//     DB::Init();                      // at start-up: Account, Bag, Chest, Other, Track, User
//     DataManager::I().LoadData();     // later: stored values over the defaults
//     DB::User().SetMaxLv(7);          // writes "User.maxLv" at once
//
// The records belong to the data manager of the current game context. An accessor used before Init
// runs Init first, so the records always exist in the same order.

#include <string_view>

#include "economy/Account.h"
#include "economy/Bag.h"
#include "economy/Chest.h"
#include "economy/Other.h"
#include "economy/Track.h"
#include "economy/User.h"

namespace quillo {

class DB {
public:
    DB() = delete;

    // Named event emitted after a full wipe.
    static constexpr std::string_view kInitLocalDataAll = "InitLocalDataAll";
    // The culture-invariant form of Track.LoginTime.
    static constexpr std::string_view kLoginTimeFormat = "MM/dd/yyyy HH:mm:ss";

    // Creates the six records (stored under their class names) in the order Account, Bag, Chest,
    // Other, Track, User. A second call in the same context changes nothing.
    static void Init();
    static bool IsInitialized();

    static quillo::Account& Account();
    static quillo::Bag& Bag();
    static quillo::Chest& Chest();
    static quillo::Other& Other();
    static quillo::Track& Track();
    static quillo::User& User();

    // The bookkeeping of one start: counts the start; on the first start of a new day of the year
    // (UTC) counts the day and resets the daily ad counters; notes today's local date and the local
    // time of the start; flushes the store. True when this start began a new day. A game left running
    // past midnight keeps the previous day's counters until its next start.
    static bool DailyLogin();

    // Forgets the player: deletes every key of the preference store (settings and keys of no record
    // included), puts every record back to its defaults in memory, then emits "InitLocalDataAll" and
    // the gold update event with the current gold as both counts. Nothing is written back until a
    // property is set again.
    static void WipeAllData();
};

}  // namespace quillo
