/*
 * Turns item changes and the start of the game into analytics. LogEventItem::Init puts a handler
 * on the global bus, and a bag change arriving there sets a user property and, except for energy
 * and stars, also sends a use or gain event. LogEventLogin::Init registers that handler, updates
 * the day's records, then reports the start from them. The handler adds to the coin totals in the
 * DB records before it sends them as properties.
 */
#include "services/LogEventLogin.h"

#include <string_view>

#include "datacenter/EnumText.h"
#include "economy/Bag.h"
#include "economy/DB.h"
#include "economy/PropID.h"
#include "events/BusHandler.h"
#include "events/EventMgr.h"
#include "platform/Runtime.h"
#include "platform/SystemInfo.h"
#include "services/LogEvent.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

std::string PropName(PropID id) {
    const std::optional<std::string_view> name = EnumMemberName(id);
    return name ? std::string(*name) : std::to_string(static_cast<int>(id));
}

// Gives text, so Add picks its string overload and the property is stored as a word; FirstBegin
// below goes out as a real bool.
const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void LogEventItem::Init() {
    // Removed before it is added, so calling Init again does not leave two handlers reporting the
    // same change twice.
    EventMgr::OffG(Bag::kTrackUpdateItem, BusHandler(&LogEventItem::TrackUpdateItem));
    EventMgr::OnG(Bag::kTrackUpdateItem, BusHandler(&LogEventItem::TrackUpdateItem));
}

void LogEventItem::TrackUpdateItem(PropID prop, int oldValue, int newValue, std::string place) {
    if (oldValue == newValue) return;
    LogEvent& log = LogEvent::Instance();
    const std::string name = PropName(prop);
    log.Track("").Add(name, newValue).UserSet();
    if (prop == PropID::Energy || prop == PropID::Star) return;
    quillo::Track& track = DB::Track();
    Bag& bag = DB::Bag();
    if (prop == PropID::Money) {
        // Widened before subtracting so the difference cannot overflow an int. Going from 500 to
        // 380 gives -120: the event carries 120, and subtracting -120 raises the use total by 120.
        const std::int64_t amount = std::int64_t{newValue} - oldValue;
        if (amount < 0) {
            log.Track("Coins_Use")
                .Add("CoinNum", -amount)
                .Add("Type", place)
                .AddChapter()
                .CommonAttr()
                .Send(false);
            track.SetTotalUseGoldNum(static_cast<std::int32_t>(track.TotalUseGoldNum() - amount));
        } else {
            log.Track("Coins_Get")
                .Add("CoinNum", amount)
                .AddChapter()
                .Add("Type", place)
                .CommonAttr()
                .Send(false);
            track.SetTotalGetGoldNum(static_cast<std::int32_t>(track.TotalGetGoldNum() + amount));
        }
        // Sent after either branch, so UseMoneyNum already includes a spend made just now.
        log.Track("").Add("Money", bag.Money()).Add("UseMoneyNum", track.TotalUseGoldNum()).UserSet();
        return;
    }
    if (newValue < oldValue) {
        log.Track("Item_Use")
            .Add("ItemType", name)
            .AddChapter()
            .Add("ItemNum", bag.GetUseNum(prop))
            .CommonAttr()
            .Send(true);
        if (bag.UseTotalNum.ContainsKey(prop))
            log.Track("").Add("Use" + name + "Num", bag.UseTotalNum[prop]).UserSet();
    } else {
        log.Track("Item_Get")
            .Add("ItemType", name)
            .AddChapter()
            .Add("ItemNum", std::int64_t{newValue} - oldValue)
            .Add("Type", place)
            .CommonAttr()
            .Send(false);
    }
    log.Track("").Add(name, bag.GetUseNum(prop)).UserSet();
}

void LogEventLogin::Init(const std::function<void()>& callbackFirstDay) {
    LogEventItem::Init();
    LogEvent& log = LogEvent::Instance();
    // Runs before PlayDays and OpenAppCount are read, so the events below carry the values it
    // leaves behind.
    const bool newDay = DB::DailyLogin();
    quillo::Track& track = DB::Track();
    if (newDay) {
        log.Track("LoginDaily_FirstDay").Add("day", track.PlayDays()).Send(true);
        if (callbackFirstDay) callbackFirstDay();
    }
    GameContext& context = GameContext::Current();
    // Read from the context, where the notification manager must already have stored "app" or
    // "push" for this start.
    const std::string entry = context.Get<EntryType>().value;
    const bool first = track.OpenAppCount() == 1;
    log.Track("Start_Login").Add("LogType", entry).Add("FirstBegin", first).IsNew().Send(true);
    const std::string version = context.Runtime().resources().appVersion();
    User& user = DB::User();
    log.Track("")
        .Add("LoginType", entry)
        .Add("OpenNum", track.OpenAppCount())
        .Add("MaxLevel", user.MaxLv())
        .Add("Music", TrueFalse(user.BMusic()))
        .Add("Sound", TrueFalse(user.BSound()))
        .Add("PlayDays", track.PlayDays())
        .Add("NowVersion", version)
        .Add("last_game_start_time", track.LoginTime())
        .UserSet();
    if (first) {
        // Set once, on the first counted start only, so these keep describing the first install
        // while NowVersion above follows each start.
        log.Track("")
            .Add("LoginTime", track.LoginTime())
            .Add("GameVersion", version)
            .Add("PhoneModel", platform::DeviceModelText())
            .Add("OSVersion", platform::OsVersionText())
            .UserSetOnce();
    }
}

}  // namespace quillo
