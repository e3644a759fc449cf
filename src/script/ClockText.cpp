/*
 * Fills a std::tm from fourteen digits, lets mktime convert a copy of it as local time, and
 * compares the two so that a date mktime had to adjust is refused.
 */
#include "script/ClockText.h"

#include <ctime>

namespace quillo {

std::optional<int64_t> ParseClockText(std::string_view text) {
    if (text.size() != 14) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    auto field = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm tm{};
    tm.tm_year = field(0, 4) - 1900;
    // tm_mon counts from 0: "02" becomes 1, February.
    tm.tm_mon = field(4, 2) - 1;
    tm.tm_mday = field(6, 2);
    tm.tm_hour = field(8, 2);
    tm.tm_min = field(10, 2);
    tm.tm_sec = field(12, 2);
    // -1 leaves it to mktime to work out whether daylight saving time applies at that time.
    tm.tm_isdst = -1;
    std::tm normalised = tm;
    const std::time_t seconds = std::mktime(&normalised);
    // mktime carries a 30 February into March: such a time is not one the clock can show.
    if (normalised.tm_year != tm.tm_year || normalised.tm_mon != tm.tm_mon ||
        normalised.tm_mday != tm.tm_mday || normalised.tm_hour != tm.tm_hour ||
        normalised.tm_min != tm.tm_min || normalised.tm_sec != tm.tm_sec)
        return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000;
}

}  // namespace quillo
