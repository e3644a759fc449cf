/*
 * Checks that ParseAdOverrides accepts one or both ad settings in either order, and refuses the
 * whole text as soon as one part is unknown, repeated, misspelt or empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/AdOverrides.h"

namespace quillo {
namespace {

using Rewarded = AdOverrides::Rewarded;
using Interstitial = AdOverrides::Interstitial;

TEST(AdOverridesTest, ReadsEitherKindInAnyOrderAndRefusesTheRest) {
    struct Case {
        const char* text;
        // An empty optional here means the text was refused; an empty member inside the value
        // means that kind was not mentioned.
        std::optional<AdOverrides> expected;
    };
    const std::vector<Case> cases = {
        {"rewarded=succ,interstitial=show", AdOverrides{Rewarded::Succeed, Interstitial::Show}},
        {"interstitial=none,rewarded=fail", AdOverrides{Rewarded::Fail, Interstitial::None}},
        {"rewarded=none", AdOverrides{Rewarded::None, std::nullopt}},
        {"interstitial=show", AdOverrides{std::nullopt, Interstitial::Show}},
        {"", std::nullopt},
        {"rewarded", std::nullopt},
        {"rewarded=yes", std::nullopt},
        {"interstitial=succ", std::nullopt},
        {"rewarded=succ,rewarded=fail", std::nullopt},
        {"rewarded=succ,", std::nullopt},
        {"banner=show", std::nullopt},
        {"Rewarded=succ", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseAdOverrides(c.text, &error), c.expected) << c.text;
        // The error text must be filled exactly when parsing fails, so it is a fresh string for
        // each case.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace quillo
