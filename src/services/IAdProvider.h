#pragma once
// The advert provider as the advert manager uses it: whether an advert of a kind is ready, showing one
// for a placement name with one answer when it ends ("succ" for a rewarded video watched to the end),
// and the banner. Answers come on the main thread, at once or in a later frame.

#include <functional>
#include <string_view>

namespace quillo {

class IAdProvider {
public:
    using Done = std::function<void(std::string_view result)>;

    virtual ~IAdProvider() = default;

    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowInterstitial(std::string_view placement, Done done) = 0;
    virtual void ShowRewardedVideo(std::string_view placement, Done done) = 0;
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
};

}  // namespace quillo
