/*
 * Turns interstitial places and rewarded placements into the names used for them outside the code,
 * falling back to the number for a value that has no name.
 */
#include "services/AdPlaces.h"

namespace quillo {

std::string PlaceName(InterPlace place) {
    switch (place) {
        case InterPlace::PauseInterstitial:
            return "PauseInterstitial";
        case InterPlace::BackReturnInterstitial:
            return "BackReturnInterstitial";
        case InterPlace::NextOrHomeInterstitial:
            return "NextOrHomeInterstitial";
        case InterPlace::RestartInterstitial:
            return "RestartInterstitial";
    }
    // Reached by a value cast from a number outside the enum: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(place));
}

std::string PlacementName(AdRewardPlace placement) {
    switch (placement) {
        case AdRewardPlace::None:
            return "None";
        case AdRewardPlace::AdRevive:
            return "AdRevive";
        case AdRewardPlace::AdGetEnergy:
            return "AdGetEnergy";
        case AdRewardPlace::AdLevelBoxDouble:
            return "AdLevelBoxDouble";
        case AdRewardPlace::AdGoldMulti:
            return "AdGoldMulti";
        case AdRewardPlace::AdGiveCoin:
            return "AdGiveCoin";
        case AdRewardPlace::AdGetSuperRail:
            return "AdGetSuperRail";
        case AdRewardPlace::AdHammer:
            return "AdHammer";
        case AdRewardPlace::AdBack:
            return "AdBack";
    }
    // Prop placements are computed as prop id + 100, so a value without an enumerator can arrive:
    // prop 3 gives 103 and "AdGetSuperRail", while 104 has no case and comes out as "104".
    return std::to_string(static_cast<std::int32_t>(placement));
}

}  // namespace quillo
