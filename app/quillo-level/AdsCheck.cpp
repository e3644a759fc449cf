/*
 * Looks up the energy prop in the watch-advert amounts and appends one warning to the report when
 * its entry is absent or not positive; otherwise the report stays untouched.
 */
#include "AdsCheck.h"

#include <string>

#include "economy/PropID.h"
#include "economy/ads_const.h"

namespace quillo::tools {

void CheckAdvertOffers(CheckReport& report) {
    const IntMap& perAd = ads_const::Instance().PropWatchAdsData;
    const auto energy = perAd.find(static_cast<std::int32_t>(PropID::Energy));
    if (energy == perAd.end() || energy->second <= 0)
        report.warnings.push_back(
            "Json/Const/ads_const: PropWatchAdsData has no energy amount (prop 1): the energy offer shows no "
            "advert button");
}

}  // namespace quillo::tools
