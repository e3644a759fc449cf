#pragma once
// When a reminder is due, in the player's local time. Daily times and repeats are wall-clock times: a
// reminder at 20:00 stays at 20:00 across a change of daylight-saving time, on the day of the change
// too, where "midnight + 1200 minutes" or "+ 24 hours" would be an hour off.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// A fixed delivery time in local time: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss" or
// "yyyyMMddHHmmss". None for any other text or a date the calendar does not have.
std::optional<std::int64_t> ParseNotificationDate(std::string_view text);

// minuteOfDay minutes into the local day `days` days after the one of unixMillis (minutes past 24 h
// run into the next day), as Unix milliseconds.
std::int64_t LocalDayMinute(std::int64_t unixMillis, std::int32_t minuteOfDay, std::int32_t days = 0);

// The same local clock reading `hours` hours on (a repeat every 24 hours keeps its hour of the day).
std::int64_t AddLocalHours(std::int64_t unixMillis, std::int32_t hours);

// "2026-03-29T20:00:00+02:00".
std::string LocalStamp(std::int64_t unixMillis);

}  // namespace quillo
