#pragma once
// Where adverts are shown: the paced interstitial places and the rewarded-video placements, whose names
// go to the provider as placement names.

#include <cstdint>
#include <string>

namespace quillo {

enum class InterPlace : std::int32_t {
    PauseInterstitial = 0,
    BackReturnInterstitial = 1,
    NextOrHomeInterstitial = 2,
    RestartInterstitial = 3,
};

enum class AdRewardPlace : std::int32_t {
    None = 0,
    AdRevive = 1,
    AdGetEnergy = 2,
    AdLevelBoxDouble = 3,
    AdGoldMulti = 4,
    AdGiveCoin = 5,
    AdGetSuperRail = 103,  // the track prop's buy dialog: PropID 3 + 100
    AdHammer = 110,
    AdBack = 111,
};

// The buy dialog of a prop asks for the placement prop id + 100.
inline constexpr std::int32_t kPropRewardPlaceOffset = 100;

std::string PlaceName(InterPlace place);
// The placement's name; a value without a name is its decimal text.
std::string PlacementName(AdRewardPlace placement);

// Result texts of adverts: "succ" for a rewarded video watched to the end; everything else is a failure.
inline constexpr const char* kAdSucc = "succ";
inline constexpr const char* kAdFail = "fail";

}  // namespace quillo
