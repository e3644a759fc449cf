#pragma once
// The desktop's stand-in for the advert provider. A rewarded video is a card over the whole screen
// ("AdCard", on the super layer, taking every touch) that stays kCardSeconds and then answers; an
// interstitial answers at once. By default both are ready and a rewarded video answers "succ"; the
// game context's AdOverrides (quillo --ads ...) change that: rewarded=fail answers "fail" after the
// card, rewarded=none and interstitial=none report no advert ready.

#include <string_view>

#include "services/IAdProvider.h"

namespace quillo {

class DesktopAdProvider final : public IAdProvider {
public:
    static constexpr double kCardSeconds = 1.5;
    static constexpr const char* kCardName = "AdCard";

    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void ShowInterstitial(std::string_view placement, Done done) override;
    void ShowRewardedVideo(std::string_view placement, Done done) override;
};

}  // namespace quillo
