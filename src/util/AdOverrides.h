#pragma once
// How the desktop's stand-in adverts answer when a test or a script fixes it (quillo --ads ...). The
// game context holds one when it was given; the advert seam reads it in place of its own default.

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

struct AdOverrides {
    enum class Rewarded { Succeed, Fail, None };  // "succ", "fail", "none": granted, refused, no advert
    enum class Interstitial { Show, None };       // "show", "none"

    std::optional<Rewarded> rewarded;
    std::optional<Interstitial> interstitial;
    bool off = false;  // "none": no placement has an advert ready

    bool operator==(const AdOverrides&) const = default;
};

// "none", or "rewarded=succ|fail|none,interstitial=show|none", either part alone or both in any order. None,
// with the reason in *error, for anything else.
std::optional<AdOverrides> ParseAdOverrides(std::string_view text, std::string* error = nullptr);

}  // namespace quillo
