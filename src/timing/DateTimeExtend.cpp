/*
 * Converts dates to and from text and reads the current time from the runtime's clock. Parsing and
 * printing both walk the format through Tokenize, so they agree on what a pattern letter means:
 * ParseExact consumes the text token by token, and ToStringBy appends one piece per token. The
 * public parse calls all end in ParseBy, which chooses between the fallback, a plain local mark
 * and a conversion from UTC. Nothing is cached here; the clock is fetched from the current game
 * context on each call.
 */
#include "timing/DateTimeExtend.h"

#include <fmt/format.h>

#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The order matters: ParseExact uses these values as indexes into its seven-element arrays and
// hands slots 1 to 6 to TryCreate as year through second.
enum class Field { None, Year, Month, Day, Hour, Minute, Second };

// One element of a format: a field with its digit count (minDigits == maxDigits for fixed widths), or a
// literal character.
struct Token {
    Field field = Field::None;
    int minDigits = 0;
    int maxDigits = 0;
    std::string_view source;  // the characters of the format this token came from
};

// Case matters: M is the month and m the minute. Any other letter, including a lower-case h, comes
// out as None and is treated as a literal.
Field FieldOf(char c) {
    switch (c) {
        case 'y':
            return Field::Year;
        case 'M':
            return Field::Month;
        case 'd':
            return Field::Day;
        case 'H':
            return Field::Hour;
        case 'm':
            return Field::Minute;
        case 's':
            return Field::Second;
        default:
            return Field::None;
    }
}

// Splits format into tokens; the callback gets each one. A literal is a Field::None token of one
// character; a run of a pattern letter that has no meaning (such as "yy" or "MMM") is a Field::None
// token of the whole run with maxDigits -1.
template <class F>
void Tokenize(std::string_view format, F&& each) {
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        Field field = FieldOf(c);
        if (field == Field::None) {
            each(Token{Field::None, 0, 0, format.substr(i, 1)});
            ++i;
            continue;
        }
        // The run extends as far as the letter repeats, which is what splits yyyyMMdd into 4, 2
        // and 2 characters without separators.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        Token token{field, 0, 0, format.substr(i, run)};
        if (field == Field::Year) {
            if (run == 4) token.minDigits = token.maxDigits = 4;
        } else if (run == 2) {
            token.minDigits = token.maxDigits = 2;
        } else if (run == 1) {
            token.minDigits = 1;
            token.maxDigits = 2;
        }
        // A maxDigits still at 0 means the run has no accepted width, as with yy or HHH. The -1
        // tells it apart from a one-character literal, whose maxDigits is 0.
        if (token.maxDigits == 0) token = Token{Field::None, 0, -1, token.source};
        each(token);
        i += run;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<DateTime> ParseExact(std::string_view text, std::string_view format) {
    // Indexed by Field. A format without a date part reads as 0001-01-01.
    int values[7] = {0, 1, 1, 1, 0, 0, 0};
    // Marks fields already read, so a format that names the same field twice fails even if both
    // values agree.
    bool seen[7] = {};
    size_t pos = 0;
    bool ok = true;
    // Tokenize cannot be stopped early, so after a failure the remaining tokens are skipped
    // through ok.
    Tokenize(format, [&](const Token& token) {
        if (!ok) return;
        if (token.field == Field::None) {
            if (token.maxDigits < 0 || pos >= text.size() || text[pos] != token.source[0]) {
                ok = false;
                return;
            }
            ++pos;
            return;
        }
        int digits = 0;
        int value = 0;
        // Takes as many digits as the token allows. With M then d and no separator, "111" reads as
        // month 11, day 1. At most four digits are read, so value cannot overflow.
        while (digits < token.maxDigits && pos + digits < text.size() && IsDigit(text[pos + digits])) {
            value = value * 10 + (text[pos + digits] - '0');
            ++digits;
        }
        int index = static_cast<int>(token.field);
        if (digits < token.minDigits || seen[index]) {
            ok = false;
            return;
        }
        seen[index] = true;
        values[index] = value;
        pos += static_cast<size_t>(digits);
    });
    // Text left over after the last token is a mismatch too: "202403051" does not fit yyyyMMdd.
    if (!ok || pos != text.size()) return std::nullopt;
    // TryCreate does the calendar check, so 20230230 passes the digit matching but still yields
    // nullopt.
    return DateTime::TryCreate(values[1], values[2], values[3], values[4], values[5], values[6]);
}

int FieldValue(const DateTime& d, Field field) {
    switch (field) {
        case Field::Year:
            return d.Year();
        case Field::Month:
            return d.Month();
        case Field::Day:
            return d.Day();
        case Field::Hour:
            return d.Hour();
        case Field::Minute:
            return d.Minute();
        case Field::Second:
            return d.Second();
        case Field::None:
            break;
    }
    return 0;
}

int64_t WallClockMillis() {
    return GameContext::Current().Runtime().clock().UnixMillis();
}

}  // namespace

DateTime DateTimeExtend::ZeroUTC() {
    return DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
}

// In a zone eight hours ahead of UTC at that date, this reads 1970-01-01 08:00:00.
DateTime DateTimeExtend::ZeroLocal() {
    return DateTime::FromUnixMillisLocal(0);
}

int64_t DateTimeExtend::TotalSeconds(const DateTime& dateTime) {
    // Division truncates toward zero, which cuts the fraction off on both sides of the epoch.
    return dateTime.UnixMillis() / 1000;
}

DateTime DateTimeExtend::ParseBy(const DateTime& fallback, std::string_view text, std::string_view format,
                                 bool isLocal) {
    if (text.empty()) return fallback;
    std::optional<DateTime> parsed = ParseExact(text, format);
    if (!parsed) return fallback;
    // Only the mark changes; the fields stay exactly as they were written in the text.
    if (isLocal) return parsed->WithKind(DateTimeKind::Local);
    // The parsed reading is unmarked, so its wall-clock distance from 1970 serves directly as Unix
    // milliseconds: "19700101000000" gives 0 and so the same reading as ZeroLocal.
    return DateTime::FromUnixMillisLocal(parsed->WallMillis());
}

DateTime DateTimeExtend::ParseFull(const DateTime& fallback, std::string_view text, bool isLocal) {
    return ParseBy(fallback, text, TimeFormatFull, isLocal);
}

DateTime DateTimeExtend::ParseDate(const DateTime& fallback, std::string_view text, bool isLocal) {
    return ParseBy(fallback, text, TimeFormatDate, isLocal);
}

// Single M and d accept one or two digits, so "2024.3.5" and "2024.03.05" give the same date.
DateTime DateTimeExtend::ParseDataNone(const DateTime& fallback, std::string_view text, bool isLocal) {
    return ParseBy(fallback, text, "yyyy.M.d", isLocal);
}

std::string DateTimeExtend::ToStringBy(const DateTime& dateTime, std::string_view format) {
    std::string out;
    // Slack for one-letter fields that print two digits: yyyy.M.d has 8 characters but can print
    // 10.
    out.reserve(format.size() + 4);
    Tokenize(format, [&](const Token& token) {
        // Literals, and meaningless runs of pattern letters, are written as they stand.
        if (token.field == Field::None) {
            out.append(token.source);
            return;
        }
        // minDigits is a minimum width with zero padding: month 3 prints as "03" for MM and "3"
        // for M, while 12 prints in full for both.
        out += fmt::format("{:0{}d}", FieldValue(dateTime, token.field), token.minDigits);
    });
    return out;
}

std::string DateTimeExtend::ToStringFull(const DateTime& dateTime) {
    return ToStringBy(dateTime, TimeFormatFull);
}

std::string DateTimeExtend::ToStringDate(const DateTime& dateTime) {
    return ToStringBy(dateTime, TimeFormatDate);
}

// Rounds down on both sides of the epoch, unlike TotalSeconds, which truncates: -1 ms gives -(1000
// / 1000) = -1, and -1000 ms gives -(1999 / 1000) = -1.
int64_t DateTimeExtend::GetTimeStamp() {
    int64_t millis = WallClockMillis();
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

DateTime DateTimeExtend::Now() {
    return DateTime::FromUnixMillisLocal(WallClockMillis());
}

DateTime DateTimeExtend::UtcNow() {
    return DateTime::FromUnixMillisUtc(WallClockMillis());
}

// Takes milliseconds, so a value from GetTimeStamp, which is in seconds, has to be multiplied by
// 1000 first.
DateTime DateTimeExtend::TimeStampToDateTime(int64_t unixMillis) {
    return DateTime::FromUnixMillisLocal(unixMillis);
}

DateTime DateTimeExtend::TimeStampToDateTimeUTC(int64_t unixMillis) {
    return DateTime::FromUnixMillisUtc(unixMillis);
}

}  // namespace quillo
