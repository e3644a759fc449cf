/*
 * Turns Unix milliseconds into local calendar fields and back with localtime_r and mktime, which
 * apply the system's time zone. Sums are done on the fields rather than on milliseconds, and
 * mktime carries an overflow into the next hour, day or month. A fixed date goes through the same
 * conversion, and reading it back shows whether it exists.
 */
#include "services/NotificationTime.h"

#include <cstdio>
#include <ctime>

namespace quillo {
namespace {

// Reads exactly count decimal digits starting at position at; signs and blanks fail. On failure
// out may hold a partial number, so the result has to be looked at first.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::tm LocalOf(std::int64_t unixMillis) {
    const std::time_t t = static_cast<std::time_t>(unixMillis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// A local reading to Unix milliseconds; the zone decides on daylight-saving time.
std::int64_t FromLocal(std::tm local, std::int64_t millis = 0) {
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000 + millis;
}

}  // namespace

std::optional<std::int64_t> ParseNotificationDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool ok = false;
    if (text.size() == 14) {
        ok = Digits(text, 0, 4, y) && Digits(text, 4, 2, mo) && Digits(text, 6, 2, d) &&
             Digits(text, 8, 2, h) && Digits(text, 10, 2, mi) && Digits(text, 12, 2, s);
    } else if (text.size() == 19 && text[4] == '-' && text[7] == '-' &&
               (text[10] == ' ' || text[10] == 'T') && text[13] == ':' && text[16] == ':') {
        ok = Digits(text, 0, 4, y) && Digits(text, 5, 2, mo) && Digits(text, 8, 2, d) &&
             Digits(text, 11, 2, h) && Digits(text, 14, 2, mi) && Digits(text, 17, 2, s);
    }
    if (!ok || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    const std::int64_t millis = FromLocal(local);
    // mktime moves a 31 April to 1 May: such a date is not one.
    const std::tm back = LocalOf(millis);
    if (back.tm_mday != d || back.tm_mon != mo - 1) return std::nullopt;
    return millis;
}

std::int64_t LocalDayMinute(std::int64_t unixMillis, std::int32_t minuteOfDay, std::int32_t days) {
    std::tm local = LocalOf(unixMillis);
    // Fields may leave their range here: 31 March plus one day is 32 March, which mktime reads as
    // 1 April, and minute 1500 becomes 01:00 on the day after.
    local.tm_mday += days;
    local.tm_hour = 0;
    local.tm_min = minuteOfDay;
    local.tm_sec = 0;
    return FromLocal(local);
}

std::int64_t AddLocalHours(std::int64_t unixMillis, std::int32_t hours) {
    std::tm local = LocalOf(unixMillis);
    local.tm_hour += hours;
    // std::tm holds no milliseconds, so they are taken from the input and added back: 20:00:00.250
    // plus 24 hours keeps its .250.
    return FromLocal(local, unixMillis % 1000);
}

std::string LocalStamp(std::int64_t unixMillis) {
    const std::tm local = LocalOf(unixMillis);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // "+0200" → "+02:00"
    std::string out = text;
    if (out.size() >= 5) out.insert(out.size() - 2, ":");
    return out;
}

}  // namespace quillo
