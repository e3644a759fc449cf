#pragma once
// One advert impression as the advert provider reports it: the revenue events and the milestones are
// built from it.

#include <string>

namespace quillo {

enum class AdKind { Banner, Interstitial, Rewarded };

struct AdImpressionData {
    std::string AdsType;  // "Banner", "Interstitial", "Rewarded"
    std::string Mediation;
    std::string AdUnit;
    double Value = 0.0;  // revenue of this impression
    std::string Precision;
    std::string Placement;
    std::string CurrencyCode;
};

}  // namespace quillo
