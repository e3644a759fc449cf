/*
 * Checks the time formatting helpers in MUtil::Helper against tables of seconds and expected text.
 * The rows sit on the limits where a form changes, such as one hour and one day, and include zero
 * and, for two of the helpers, negative times.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "util/MUtil.h"

namespace quillo {
namespace {
namespace Helper = MUtil::Helper;

// 3725 is 1 * 3600 + 2 * 60 + 5, so with hours it reads 01:02:05; without them the minutes run on
// to 62:05. The short form drops the hours only when they are zero: 125 gives 02:05 instead of
// 00:02:05. Parts have at least two digits but may grow, as in 6000:00.
struct TimerCase {
    int64_t seconds;
    bool showHours;
    bool shortForm;
    const char* expected;
};

class FormatTimerTest : public testing::TestWithParam<TimerCase> {};

TEST_P(FormatTimerTest, WritesTwoDigitPartsJoinedByColons) {
    const auto& c = GetParam();
    // A negative time is written as its positive counterpart with one minus in front, so -125
    // gives -02:05.
    EXPECT_EQ(Helper::FormatTimer(c.seconds, c.showHours, c.shortForm), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTimerTest,
    testing::Values(TimerCase{3725, true, true, "01:02:05"}, TimerCase{125, true, true, "02:05"},
                    TimerCase{3725, false, false, "62:05"}, TimerCase{3725, false, true, "62:05"},
                    TimerCase{125, true, false, "00:02:05"}, TimerCase{3599, true, true, "59:59"},
                    TimerCase{3600, true, true, "01:00:00"}, TimerCase{0, false, false, "00:00"},
                    TimerCase{0, true, false, "00:00:00"}, TimerCase{90000, true, false, "25:00:00"},
                    TimerCase{360000, true, false, "100:00:00"}, TimerCase{360000, false, false, "6000:00"},
                    TimerCase{-125, false, false, "-02:05"}, TimerCase{-3725, true, true, "-01:02:05"}));

TEST(FormatTimerVariantsTest, HoursAndMinutesForms) {
    EXPECT_EQ(Helper::FormatTimerH(3725), "01:02:05");
    EXPECT_EQ(Helper::FormatTimerH(125), "00:02:05");
    // The second argument is the short form, which leaves out the zero hours.
    EXPECT_EQ(Helper::FormatTimerH(125, true), "02:05");
    EXPECT_EQ(Helper::FormatTimerM(3725), "62:05");
    EXPECT_EQ(Helper::FormatTimerM(3725, true), "62:05");  // the short form changes nothing here
}

struct NamedCase {
    int64_t seconds;
    const char* expected;
};

class FormatTimerDTest : public testing::TestWithParam<NamedCase> {};

// The form changes at 86400 seconds: 86399 gives 23:59:59 and 86400 gives 1d 0h. Beyond that the
// remaining minutes and seconds are cut, not rounded, so 3 days, 23 hours and 3599 seconds still
// read 3d 23h.
TEST_P(FormatTimerDTest, DaysAndHoursBeyondADayElseHoursMinutesSeconds) {
    EXPECT_EQ(Helper::FormatTimerD(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatTimerDTest,
                         testing::Values(NamedCase{90000, "1d 1h"}, NamedCase{3600, "01:00:00"},
                                         NamedCase{86399, "23:59:59"}, NamedCase{86400, "1d 0h"},
                                         NamedCase{3 * 86400 + 23 * 3600 + 3599, "3d 23h"},
                                         NamedCase{0, "00:00:00"}, NamedCase{-86399, "-23:59:59"},
                                         NamedCase{-90000, "-1d 1h"}));

class FormatHHMMOrMMSSTest : public testing::TestWithParam<NamedCase> {};

// From 3600 seconds the two parts change meaning from minutes and seconds to hours and minutes.
// 3599 gives 59:59, 3600 gives 01:00, and 3725 gives 01:02 with its 5 seconds dropped.
TEST_P(FormatHHMMOrMMSSTest, HoursAndMinutesFromOneHourUp) {
    EXPECT_EQ(Helper::FormatTimeHHMMOrMMSS(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatHHMMOrMMSSTest,
                         testing::Values(NamedCase{3599, "59:59"}, NamedCase{3600, "01:00"},
                                         NamedCase{3725, "01:02"}, NamedCase{125, "02:05"},
                                         NamedCase{0, "00:00"}, NamedCase{100 * 3600 + 60, "100:01"}));

}  // namespace
}  // namespace quillo
