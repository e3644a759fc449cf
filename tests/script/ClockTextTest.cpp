/*
 * Checks that ParseClockText turns fourteen digits of local time into UTC milliseconds and gives
 * nothing for other text, with the zone set by each test so that the machine's own does not
 * matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "script/ClockText.h"
#include "support/ZoneScope.h"

namespace quillo {
namespace {

TEST(ClockTextTest, ReadsALocalTimeAndRefusesTimesTheCalendarLacks) {
    struct Case {
        const char* text;
        std::optional<int64_t> utcMillis;
    };
    const std::vector<Case> cases = {
        {"20270315083000", 1805099400000}, {"19700101000000", 0},
        {"20240229235959", 1709251199000},  // a leap day
        {"20230229000000", std::nullopt},  {"20270230120000", std::nullopt},
        {"20271301000000", std::nullopt},  {"20270001000000", std::nullopt},
        {"20270315240000", std::nullopt},  {"20270315086000", std::nullopt},
        {"2027031508300", std::nullopt},   {"202703150830000", std::nullopt},
        {"2027-03-15 0830", std::nullopt}, {"", std::nullopt},
    };
    test::ZoneScope utc("UTC0");
    for (const auto& c : cases)
        EXPECT_EQ(ParseClockText(c.text), c.utcMillis) << c.text;
}

TEST(ClockTextTest, TheTimeIsThePlayersLocalOne) {
    // POSIX zone strings count hours west of Greenwich as positive, so this zone is nine hours
    // ahead of UTC: 08:30 there is 23:30 UTC the day before.
    test::ZoneScope tokyo("JST-9");
    EXPECT_EQ(ParseClockText("20270315083000"), 1805099400000 - 9 * 3600 * 1000);
}

}  // namespace
}  // namespace quillo
