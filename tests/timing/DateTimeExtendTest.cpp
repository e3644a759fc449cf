/*
 * Pins down how readings turn into epoch seconds and digit texts and back, and how the calendar
 * arithmetic underneath behaves. Where the result depends on the zone, a ZoneScope is opened
 * first, so the machine's own setting plays no part. Larger sets of cases come from tables that
 * feed one parameterised body; the other tests state their rules directly. Equality between two
 * readings compares their fields and not their kind, so the kind is asserted separately where it
 * matters.
 */
#include "timing/DateTimeExtend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/ContextFixture.h"
#include "support/ZoneScope.h"

namespace quillo {
namespace {

using test::ZoneScope;

// A POSIX zone text counts its offset westward, so the minus sign puts this zone east of UTC.
constexpr const char* kPlus8 = "XST-8";  // eight hours ahead of UTC, no daylight saving
// Five hours behind UTC, or four from the second Sunday of March to the first Sunday of November,
// with the change at 02:00 local time by default.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

struct ZoneCase {
    const char* zone;
    DateTime reading;  // unmarked; used once as local and once as UTC
    // Local time minus UTC, so positive to the east: the reverse of the sign in the zone text.
    int64_t offsetSeconds;
};

class TotalSecondsZoneTest : public testing::TestWithParam<ZoneCase> {};

// The same digits name two instants. At +8, noon local time is 04:00 UTC, so the reading taken as
// UTC lies 8 * 3600 = 28800 seconds later.
TEST_P(TotalSecondsZoneTest, ALocalReadingAndTheSameReadingAsUtcDifferByTheZoneOffset) {
    ZoneScope zone(GetParam().zone);
    const DateTime& r = GetParam().reading;
    int64_t asLocal = DateTimeExtend::TotalSeconds(r.WithKind(DateTimeKind::Local));
    int64_t asUtc = DateTimeExtend::TotalSeconds(r.WithKind(DateTimeKind::Utc));
    EXPECT_EQ(asUtc - asLocal, GetParam().offsetSeconds);
}

// The two New York rows share zone and time of day but not season, so an offset looked up once per
// zone, without regard to the date, would fail one of them.
INSTANTIATE_TEST_SUITE_P(Zones, TotalSecondsZoneTest,
                         testing::Values(ZoneCase{kPlus8, DateTime(2026, 1, 1, 12, 0, 0), 8 * 3600},
                                         ZoneCase{"XST5", DateTime(2026, 3, 1, 0, 30, 0), -5 * 3600},
                                         ZoneCase{"UTC0", DateTime(2026, 3, 1), 0},
                                         ZoneCase{kNewYork, DateTime(2026, 1, 15, 9, 0, 0), -5 * 3600},
                                         ZoneCase{kNewYork, DateTime(2026, 7, 15, 9, 0, 0), -4 * 3600}));

TEST(TotalSecondsTest, UtcAndUnmarkedReadingsCountFromTheEpochAndCutTheFractionOff) {
    ZoneScope zone(kPlus8);
    EXPECT_EQ(DateTimeExtend::TotalSeconds(Utc(2026, 1, 1)), 1767225600);
    // An unmarked reading counts as UTC; taken as local in this zone it would come out 28800
    // lower.
    EXPECT_EQ(DateTimeExtend::TotalSeconds(DateTime(2026, 1, 1)), 1767225600);
    EXPECT_EQ(DateTimeExtend::TotalSeconds(Utc(1970, 1, 1, 0, 0, 1, 999)), 1);
    // Toward zero before the epoch as well: -1.5 s gives -1.
    EXPECT_EQ(DateTimeExtend::TotalSeconds(Utc(1969, 12, 31, 23, 59, 58, 500)), -1);
    EXPECT_EQ(DateTimeExtend::TotalSeconds(DateTimeExtend::ZeroUTC()), 0);
    // Both zero points are the same instant. Only the reading differs: the local one shows 08:00
    // in this zone.
    EXPECT_EQ(DateTimeExtend::TotalSeconds(DateTimeExtend::ZeroLocal()), 0);
    EXPECT_EQ(DateTimeExtend::ToStringFull(DateTimeExtend::ZeroLocal()), "19700101080000");
}

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<DateTime> expected;  // none: the fallback comes back
};

class ParseFullTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFullTest, ReadsExactly14DigitsOfARealDateOrGivesTheFallback) {
    ZoneScope zone(kPlus8);
    // Marked UTC, while a parsed text comes back as local, so the kind also tells which of the two
    // was returned.
    const DateTime fallback(2001, 2, 3, 4, 5, 6, 0, DateTimeKind::Utc);
    DateTime got = DateTimeExtend::ParseFull(fallback, GetParam().text, true);
    if (!GetParam().expected) {
        EXPECT_EQ(got, fallback);
        EXPECT_EQ(got.Kind(), DateTimeKind::Utc);
        return;
    }
    EXPECT_EQ(got, *GetParam().expected);
    EXPECT_EQ(got.Kind(), DateTimeKind::Local);
}

// Length alone does not decide: Letter and Signed have 14 characters, and the impossible dates
// have 14 digits. NonAsciiDigit is 13 digits and two more bytes, so 15 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFullTest,
                         testing::Values(ParseCase{"Valid", "20260315143009", Local(2026, 3, 15, 14, 30, 9)},
                                         ParseCase{"LeapDay", "20240229000000", Local(2024, 2, 29)},
                                         ParseCase{"EndOfDay", "20261231235959",
                                                   Local(2026, 12, 31, 23, 59, 59)},
                                         ParseCase{"Empty", "", std::nullopt},
                                         ParseCase{"ThirteenDigits", "2026031514300", std::nullopt},
                                         ParseCase{"FifteenDigits", "202603151430090", std::nullopt},
                                         ParseCase{"DateOnly", "20260315", std::nullopt},
                                         ParseCase{"Letter", "2026031514300x", std::nullopt},
                                         ParseCase{"LeadingSpace", " 20260315143009", std::nullopt},
                                         ParseCase{"Signed", "+2026031514300", std::nullopt},
                                         ParseCase{"Separators", "2026-03-15 14:30:09", std::nullopt},
                                         ParseCase{"NonAsciiDigit", "2026031514300\xd9\xa9", std::nullopt},
                                         ParseCase{"Month13", "20261315143009", std::nullopt},
                                         ParseCase{"February30", "20260230120000", std::nullopt},
                                         ParseCase{"NotALeapYear", "20250229120000", std::nullopt},
                                         ParseCase{"Hour24", "20260315240000", std::nullopt},
                                         ParseCase{"Second60", "20260315235960", std::nullopt},
                                         ParseCase{"YearZero", "00000101000000", std::nullopt}),
                         [](const auto& p) { return p.param.name; });

TEST(ParseByTest, AUtcTextBecomesThatInstantAsALocalReading) {
    ZoneScope zone(kPlus8);
    // The last argument says whether the text is local. With false, 23:00 is read as UTC and moves
    // eight hours on, into the next day.
    DateTime got = DateTimeExtend::ParseFull(DateTime(), "20260101230000", false);
    EXPECT_EQ(got.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtend::ToStringFull(got), "20260102070000");
}

TEST(ParseByTest, TheShorterFormats) {
    ZoneScope zone(kPlus8);
    const DateTime fallback = DateTime::MinValue();
    EXPECT_EQ(DateTimeExtend::ParseDate(fallback, "20260315", true), Local(2026, 3, 15));
    EXPECT_EQ(DateTimeExtend::ParseDate(fallback, "2026031", true), fallback);
    // Month and day may have one or two digits here; three digits or another separator give the
    // fallback.
    EXPECT_EQ(DateTimeExtend::ParseDataNone(fallback, "2026.3.5", true), Local(2026, 3, 5));
    EXPECT_EQ(DateTimeExtend::ParseDataNone(fallback, "2026.12.25", true), Local(2026, 12, 25));
    EXPECT_EQ(DateTimeExtend::ParseDataNone(fallback, "2026.03.05", true), Local(2026, 3, 5));
    EXPECT_EQ(DateTimeExtend::ParseDataNone(fallback, "2026.123.5", true), fallback);
    EXPECT_EQ(DateTimeExtend::ParseDataNone(fallback, "2026/3/5", true), fallback);
    EXPECT_EQ(DateTimeExtend::ParseBy(fallback, "15/03/2026 14:30", "dd/MM/yyyy HH:mm", true),
              Local(2026, 3, 15, 14, 30));
}

// Writing does not shift the hour, so a UTC and a local reading with equal fields give the same
// text, and the text does not tell them apart.
TEST(ToStringTest, WritesTheReadingsOwnFieldsWithoutZoneConversion) {
    ZoneScope zone(kPlus8);
    EXPECT_EQ(DateTimeExtend::ToStringFull(Utc(2026, 3, 5, 7, 8, 9)), "20260305070809");
    EXPECT_EQ(DateTimeExtend::ToStringFull(Local(2026, 3, 5, 7, 8, 9)), "20260305070809");
    EXPECT_EQ(DateTimeExtend::ToStringDate(Local(987, 1, 2)), "09870102");
    EXPECT_EQ(DateTimeExtend::ToStringBy(Local(2026, 3, 5, 7, 8, 9), "yyyy.M.d H:m:s"), "2026.3.5 7:8:9");
}

// The text has no offset, so it names one instant only where the local time occurs exactly once.
// The first reading is the last second before clocks jump from 02:00 to 03:00; the second is half
// an hour before the hour that occurs twice.
TEST(ToStringTest, StoredTextsReadBackToTheSameLocalTime) {
    ZoneScope zone(kNewYork);
    for (DateTime d :
         {Local(2026, 3, 8, 1, 59, 59), Local(2026, 11, 1, 0, 30, 0), Local(2024, 2, 29, 23, 0, 0)}) {
        std::string text = DateTimeExtend::ToStringFull(d);
        EXPECT_EQ(DateTimeExtend::ParseFull(DateTime(), text, true), d) << text;
    }
}

TEST(TimeStampTest, UnixMillisecondsAsLocalAndUtcReadings) {
    ZoneScope zone(kPlus8);
    const int64_t millis = 1767225600123;  // 2026-01-01 00:00:00.123 UTC
    DateTime utc = DateTimeExtend::TimeStampToDateTimeUTC(millis);
    DateTime local = DateTimeExtend::TimeStampToDateTime(millis);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimeExtend::ToStringFull(utc), "20260101000000");
    EXPECT_EQ(DateTimeExtend::ToStringFull(local), "20260101080000");
    EXPECT_EQ(local.Millisecond(), 123);
    // One millisecond before the epoch is 23:59:59.999 of the day before, so negative values round
    // down here, whereas TotalSeconds cuts toward zero.
    EXPECT_EQ(DateTimeExtend::ToStringFull(DateTimeExtend::TimeStampToDateTimeUTC(-1)), "19691231235959");
}

class ClockDateTest : public test::ContextFixture {};

TEST_F(ClockDateTest, NowAndTheTimeStampFollowTheRuntimesWallClock) {
    ZoneScope zone(kPlus8);
    clock().SetUnixMillis(1767225600000);  // 2026-01-01 00:00:00 UTC
    EXPECT_EQ(DateTimeExtend::GetTimeStamp(), 1767225600);
    EXPECT_EQ(DateTimeExtend::ToStringFull(DateTimeExtend::Now()), "20260101080000");
    EXPECT_EQ(DateTimeExtend::ToStringFull(DateTimeExtend::UtcNow()), "20260101000000");
    // The clock now stands 1.5 s past the set time. The half second is cut off, so both counts
    // rise by 1.
    clock().Advance(1.5);
    EXPECT_EQ(DateTimeExtend::GetTimeStamp(), 1767225601);
    EXPECT_EQ(DateTimeExtend::TotalSeconds(DateTimeExtend::Now()), 1767225601);
}

TEST(DateTimeTest, RefusesDatesThatDoNotExist) {
    EXPECT_THROW(DateTime(2025, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 1, 1, 24), std::out_of_range);
    EXPECT_FALSE(DateTime::TryCreate(2026, 0, 1).has_value());
    // Divisible by 100 but also by 400, so 2000 is a leap year.
    EXPECT_TRUE(DateTime::TryCreate(2000, 2, 29).has_value());
}

TEST(DateTimeTest, ArithmeticOnTheWallClockReading) {
    DateTime d(2024, 2, 28, 23, 0, 0, 0, DateTimeKind::Local);
    DateTime next = d.AddHours(2);
    EXPECT_EQ(next, DateTime(2024, 2, 29, 1, 0, 0));
    EXPECT_EQ(next.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2027, 1, 1));
    EXPECT_EQ(DateTime(2026, 3, 1).AddDays(-1), DateTime(2026, 2, 28));
    EXPECT_EQ((DateTime(2026, 1, 2) - DateTime(2026, 1, 1)).count(), 86400000);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2026, 1, 1).DayOfWeek(), 4);  // a Thursday
    // Sunday is 0. This day lies four days before Thursday, 1 January 1970, so its day count from
    // the epoch is negative.
    EXPECT_EQ(DateTime(1969, 12, 28).DayOfWeek(), 0);
    EXPECT_EQ(DateTime(2026, 3, 15, 14, 30).Date(), DateTime(2026, 3, 15));
    // Beyond the calendar the result stays at its ends instead of wrapping.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // 1e18 seconds are 1e21 milliseconds, more than an int64_t holds, so the limit has to apply
    // before the amount becomes a 64-bit integer.
    EXPECT_EQ(DateTime(2026, 1, 1).AddSeconds(-1e18), DateTime::MinValue());
}

TEST(DateTimeTest, ConvertsBetweenLocalAndUtc) {
    ZoneScope zone(kPlus8);
    DateTime local = Local(2026, 1, 1, 8);
    DateTime utc = local.ToUniversalTime();
    EXPECT_EQ(utc, DateTime(2026, 1, 1, 0));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.ToLocalTime(), local);
    EXPECT_EQ(local.ToLocalTime().Kind(), DateTimeKind::Local);
    // Conversion changes the reading and its kind but not the instant.
    EXPECT_EQ(local.UnixMillis(), utc.UnixMillis());
}

}  // namespace
}  // namespace quillo
