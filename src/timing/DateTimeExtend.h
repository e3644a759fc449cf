#pragma once
// The game's dates stored as text and its Unix time stamps. Stored times are local readings written
// with ToStringFull and read back with ParseFull(..., isLocal = true). "Now" comes from the runtime's
// wall clock, so the manual clock of tests moves it.

#include <cstdint>
#include <string>
#include <string_view>

#include "timing/DateTime.h"

namespace quillo {

class DateTimeExtend {
public:
    static constexpr std::string_view TimeFormatFull = "yyyyMMddHHmmss";
    static constexpr std::string_view TimeFormatDate = "yyyyMMdd";

    // 1970-01-01 00:00:00 UTC.
    static DateTime ZeroUTC();
    // The same instant as a local reading.
    static DateTime ZeroLocal();

    // Whole seconds (fraction cut off) from ZeroLocal for a local reading, otherwise from ZeroUTC: the
    // Unix time of the instant the reading denotes, so a local reading and the same reading marked as
    // UTC differ by the zone offset in force at that date.
    static int64_t TotalSeconds(const DateTime& dateTime);

    // Reads text exactly in format (culture-invariant: ASCII digits only). Pattern letters: yyyy (four
    // digits), MM, dd, HH, mm, ss (two digits) and M, d, H, m, s (one or two digits); every other
    // character must appear as is. With isLocal the text is a local reading; otherwise it is a UTC
    // reading and the result is that instant as a local reading. An empty or non-matching text, or one
    // naming no real date, gives fallback unchanged.
    static DateTime ParseBy(const DateTime& fallback, std::string_view text, std::string_view format,
                            bool isLocal);
    static DateTime ParseFull(const DateTime& fallback, std::string_view text,
                              bool isLocal);  // yyyyMMddHHmmss
    static DateTime ParseDate(const DateTime& fallback, std::string_view text, bool isLocal);      // yyyyMMdd
    static DateTime ParseDataNone(const DateTime& fallback, std::string_view text, bool isLocal);  // yyyy.M.d

    // The date's own fields in format (same pattern letters as ParseBy), without zone conversion.
    static std::string ToStringBy(const DateTime& dateTime, std::string_view format);
    static std::string ToStringFull(const DateTime& dateTime);
    static std::string ToStringDate(const DateTime& dateTime);

    // Current Unix time in whole seconds, from the runtime's wall clock.
    static int64_t GetTimeStamp();
    // The current time as a local and as a UTC reading.
    static DateTime Now();
    static DateTime UtcNow();

    static DateTime TimeStampToDateTime(int64_t unixMillis);     // local reading
    static DateTime TimeStampToDateTimeUTC(int64_t unixMillis);  // UTC reading
};

}  // namespace quillo
