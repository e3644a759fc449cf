/*
 * Parses the advert option text from left to right, part by part between commas. The first bad
 * part ends the parse and discards what was read before it.
 */
#include "util/AdOverrides.h"

namespace quillo {

std::optional<AdOverrides> ParseAdOverrides(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AdOverrides> {
        // Written only on failure, so callers should test the returned optional, not the text.
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    AdOverrides result;
    // Only the whole text counts: "none,rewarded=succ" goes to the loop and fails because its
    // first part has no '='.
    if (text == "none") {
        result.off = true;
        return result;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // In "rewarded=fail,interstitial=show" the comma is at 13, so the next part starts at 14.
        // Empty text or a trailing comma gives an empty part, which is refused.
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            return fail("expected NAME=VALUE, not \"" + std::string(part) + "\"");
        const std::string_view name = part.substr(0, eq), value = part.substr(eq + 1);
        // A kind already set fails this test and drops to the last branch, which is how repeats
        // are refused.
        if (name == "rewarded" && !result.rewarded) {
            if (value == "succ")
                result.rewarded = AdOverrides::Rewarded::Succeed;
            else if (value == "fail")
                result.rewarded = AdOverrides::Rewarded::Fail;
            else if (value == "none")
                result.rewarded = AdOverrides::Rewarded::None;
            else
                return fail("rewarded is succ, fail or none, not \"" + std::string(value) + "\"");
        } else if (name == "interstitial" && !result.interstitial) {
            if (value == "show")
                result.interstitial = AdOverrides::Interstitial::Show;
            else if (value == "none")
                result.interstitial = AdOverrides::Interstitial::None;
            else
                return fail("interstitial is show or none, not \"" + std::string(value) + "\"");
        } else {
            return fail("unknown or repeated advert kind \"" + std::string(name) + "\"");
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return result;
}

}  // namespace quillo
