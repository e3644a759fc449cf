/*
 * Represents a date and time as one count of milliseconds from 1970-01-01 00:00 on the value's own
 * clock, plus a kind saying whether that clock is local, UTC or unspecified. Calendar fields are
 * not stored: the getters split the count again on each call. Construction, conversion and
 * arithmetic hold the count within years 1 to 9999, by throwing, returning nothing or clamping.
 * Only conversions between local readings and Unix instants consult the process's time zone; the
 * rest is plain integer arithmetic.
 */
#include "timing/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

namespace quillo {
namespace {
using namespace std::chrono;

// Rounds towards minus infinity, where C++ division rounds towards zero. Readings before 1970 are
// negative and depend on it: -1 ms divided by a day gives -1, the day before the epoch, not 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

constexpr int64_t DaysFromCivil(int year, int month, int day) {
    return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)}}
        .time_since_epoch()
        .count();
}

constexpr int64_t kMinWall = DaysFromCivil(1, 1, 1) * DateTime::kMillisPerDay;
// The last millisecond of 9999-12-31, so both limits are inclusive.
constexpr int64_t kMaxWall = DaysFromCivil(10000, 1, 1) * DateTime::kMillisPerDay - 1;

int64_t Clamp(int64_t wall) {
    return wall < kMinWall ? kMinWall : (wall > kMaxWall ? kMaxWall : wall);
}

struct Fields {
    int year, month, day, hour, minute, second, millisecond;
};

// Flooring the day keeps msOfDay from 0 to 86399999 even for negative readings. For example, -1
// gives day -1 and 86399999 ms, which is 1969-12-31 23:59:59.999.
Fields Split(int64_t wall) {
    int64_t dayNumber = FloorDiv(wall, DateTime::kMillisPerDay);
    int64_t msOfDay = wall - dayNumber * DateTime::kMillisPerDay;
    year_month_day ymd{sys_days{days{dayNumber}}};
    return Fields{static_cast<int>(ymd.year()),
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())),
                  static_cast<int>(msOfDay / 3600000),
                  static_cast<int>(msOfDay / 60000 % 60),
                  static_cast<int>(msOfDay / 1000 % 60),
                  static_cast<int>(msOfDay % 1000)};
}

bool Valid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (millisecond < 0 || millisecond > 999) return false;
    // The calendar check brings in leap years: 29 February passes for 2024 but not for 2023.
    auto ymd = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
               std::chrono::day{static_cast<unsigned>(day)};
    return ymd.ok();
}

// Local wall-clock reading -> Unix instant, through the process's time zone. A reading that falls into
// a daylight-saving gap or overlap resolves as the C library decides.
int64_t LocalWallToUnix(int64_t wall) {
    // std::tm holds whole seconds, so the milliseconds are set aside and added back at the end.
    // Flooring keeps them from 0 to 999.
    int64_t seconds = FloorDiv(wall, 1000);
    int64_t millis = wall - seconds * 1000;
    Fields f = Split(seconds * 1000);
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value makes mktime work out whether daylight saving applies. Zero would declare
    // standard time and shift summer readings.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return static_cast<int64_t>(t) * 1000 + millis;
}

// Unix instant -> local wall-clock reading.
int64_t UnixToLocalWall(int64_t unixMillis) {
    int64_t seconds = FloorDiv(unixMillis, 1000);
    int64_t millis = unixMillis - seconds * 1000;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return unixMillis;  // outside what the C library can represent
    int64_t day = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return day * DateTime::kMillisPerDay +
           (int64_t{tm.tm_hour} * 3600 + int64_t{tm.tm_min} * 60 + tm.tm_sec) * 1000 + millis;
}

}  // namespace

DateTime::DateTime() : _wallMillis(kMinWall), _kind(DateTimeKind::Unspecified) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    if (!Valid(year, month, day, hour, minute, second, millisecond)) {
        throw std::out_of_range("DateTime: no such date or time " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day) + " " +
                                std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                                std::to_string(second));
    }
    _wallMillis = DaysFromCivil(year, month, day) * kMillisPerDay +
                  (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * 1000 + millisecond;
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Checking first means bad fields give an empty result, not the constructor's exception.
    if (!Valid(year, month, day, hour, minute, second, millisecond)) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, millisecond, kind);
}

DateTime DateTime::MinValue() {
    return DateTime(kMinWall, DateTimeKind::Unspecified);
}
DateTime DateTime::MaxValue() {
    return DateTime(kMaxWall, DateTimeKind::Unspecified);
}

DateTime DateTime::FromWallMillis(int64_t wallMillis, DateTimeKind kind) {
    return DateTime(Clamp(wallMillis), kind);
}

DateTime DateTime::FromUnixMillisLocal(int64_t unixMillis) {
    // Clamping follows the zone shift because the offset itself can carry a reading past either
    // limit.
    return DateTime(Clamp(UnixToLocalWall(unixMillis)), DateTimeKind::Local);
}

DateTime DateTime::FromUnixMillisUtc(int64_t unixMillis) {
    return DateTime(Clamp(unixMillis), DateTimeKind::Utc);
}

int DateTime::Year() const {
    return Split(_wallMillis).year;
}
int DateTime::Month() const {
    return Split(_wallMillis).month;
}
int DateTime::Day() const {
    return Split(_wallMillis).day;
}
int DateTime::Hour() const {
    return Split(_wallMillis).hour;
}
int DateTime::Minute() const {
    return Split(_wallMillis).minute;
}
int DateTime::Second() const {
    return Split(_wallMillis).second;
}
int DateTime::Millisecond() const {
    return Split(_wallMillis).millisecond;
}

// Counts from 1, so 1 March 2024 is 31 + 29 + 1 = 61.
int DateTime::DayOfYear() const {
    Fields f = Split(_wallMillis);
    return static_cast<int>(DaysFromCivil(f.year, f.month, f.day) - DaysFromCivil(f.year, 1, 1)) + 1;
}

// Sunday is 0 and Saturday 6. The remainder can be negative before 1970: day -5 gives -1,
// corrected to 6, a Saturday.
int DateTime::DayOfWeek() const {
    int64_t dayNumber = FloorDiv(_wallMillis, kMillisPerDay);
    // 1970-01-01 was a Thursday.
    int64_t w = (dayNumber + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// An unspecified kind is read as UTC here, whereas ToUniversalTime reads it as local.
int64_t DateTime::UnixMillis() const {
    return _kind == DateTimeKind::Local ? LocalWallToUnix(_wallMillis) : _wallMillis;
}

DateTime DateTime::Date() const {
    return DateTime(FloorDiv(_wallMillis, kMillisPerDay) * kMillisPerDay, _kind);
}

DateTime DateTime::AddMilliseconds(int64_t millis) const {
    // Comparing with the room left, before adding, avoids integer overflow. Sums past a limit stop
    // at that limit and keep the kind.
    if (millis > 0 && millis > kMaxWall - _wallMillis) return DateTime(kMaxWall, _kind);
    if (millis < 0 && millis < kMinWall - _wallMillis) return DateTime(kMinWall, _kind);
    return DateTime(_wallMillis + millis, _kind);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    // Beyond the whole calendar range either way, so clamping first keeps the conversion defined.
    constexpr double kSpan = 4.0e14;
    // The whole calendar spans about 3.2e14 ms, so a value cut to 4e14, infinity included, still
    // reaches the limit in AddMilliseconds.
    double millis = std::clamp(seconds * 1000.0, -kSpan, kSpan);
    return AddMilliseconds(std::llround(millis));
}

// An unspecified reading is taken as UTC here and as local in ToUniversalTime, so calling both in
// turn can shift it.
DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return FromUnixMillisLocal(_wallMillis);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(LocalWallToUnix(_wallMillis)), DateTimeKind::Utc);
}

}  // namespace quillo
