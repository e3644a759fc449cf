#pragma once
// A calendar date and time of day with millisecond precision, marked as local time, UTC or neither.
// Arithmetic and comparison work on the wall-clock reading and ignore the mark; conversions between
// local time and UTC follow the process's time zone (TZ).

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace quillo {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t kMillisPerSecond = 1000;
    static constexpr int64_t kMillisPerDay = 86400 * kMillisPerSecond;

    // 0001-01-01 00:00:00, unmarked.
    DateTime();
    // Throws std::out_of_range when a field is outside its calendar range (years 1 to 9999).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // The same as the constructor, without throwing.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue();  // 0001-01-01 00:00:00.000
    static DateTime MaxValue();  // 9999-12-31 23:59:59.999
    // The wall-clock reading that lies wallMillis after 1970-01-01 00:00:00 on the same reading, clamped
    // to [MinValue, MaxValue].
    static DateTime FromWallMillis(int64_t wallMillis, DateTimeKind kind);
    // The instant unixMillis (milliseconds since the Unix epoch) as a local or UTC reading.
    static DateTime FromUnixMillisLocal(int64_t unixMillis);
    static DateTime FromUnixMillisUtc(int64_t unixMillis);

    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;  // 1-366
    int DayOfWeek() const;  // 0 Sunday ... 6 Saturday
    DateTimeKind Kind() const { return _kind; }

    // Milliseconds from 1970-01-01 00:00:00 to this reading, both taken as plain wall-clock readings.
    int64_t WallMillis() const { return _wallMillis; }
    // The instant this reading denotes: local readings through the time zone, the others as UTC.
    int64_t UnixMillis() const;

    // Midnight of the same day, same mark.
    DateTime Date() const;
    DateTime WithKind(DateTimeKind kind) const { return FromWallMillis(_wallMillis, kind); }

    // Wall-clock arithmetic, clamped to [MinValue, MaxValue]; the mark is kept.
    DateTime AddMilliseconds(int64_t millis) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

    // A UTC reading becomes local and an unmarked one is taken as UTC; a local one is returned as is.
    DateTime ToLocalTime() const;
    // A local reading becomes UTC and an unmarked one is taken as local; a UTC one is returned as is.
    DateTime ToUniversalTime() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a._wallMillis == b._wallMillis; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a._wallMillis <=> b._wallMillis;
    }
    // The wall-clock distance from b to a.
    friend std::chrono::milliseconds operator-(const DateTime& a, const DateTime& b) {
        return std::chrono::milliseconds(a._wallMillis - b._wallMillis);
    }

private:
    DateTime(int64_t wallMillis, DateTimeKind kind) : _wallMillis(wallMillis), _kind(kind) {}

    int64_t _wallMillis;
    DateTimeKind _kind;
};

}  // namespace quillo
