#pragma once
// The two listeners of the analytics: LogEventItem reports every bag change that names a place as item
// or coin events; LogEventLogin does the bookkeeping of a start (the start count, the day of play) and
// sends the start and first-day events with the player's user properties.

#include <cstdint>
#include <functional>
#include <string>

#include "economy/PropID.h"

namespace quillo {

// How this start began: "app", or "push" when the player came from a notification. The notification
// manager sets it before the start is reported.
struct EntryType {
    std::string value = "app";
};

class LogEventItem {
public:
    // Listens for "TrackUpdateItem" on the named bus, surviving screen switches.
    static void Init();
    static void TrackUpdateItem(PropID id, int oldValue, int newValue, std::string place);
};

class LogEventLogin {
public:
    // A new day is told by the day of the year (UTC) alone, so two starts a year apart on the same day
    // count as one day. callbackFirstDay runs on the first start of a new day.
    static void Init(const std::function<void()>& callbackFirstDay = {});
};

}  // namespace quillo
