#pragma once
// The advert provider as the advert manager uses it: whether an advert of a kind is ready, showing one
// for a placement name with one answer when it ends ("succ" for a rewarded video watched to the end),
// and the banner. Answers come on the main thread, at once or in a later frame. Each advert that reaches
// the screen is reported through onImpression.

#include <functional>
#include <string_view>

#include "services/AdImpressionData.h"

namespace quillo {

class IAdProvider {
public:
    using Done = std::function<void(std::string_view result)>;
    using Impression = std::function<void(AdKind kind, const AdImpressionData& data)>;

    virtual ~IAdProvider() = default;

    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowInterstitial(std::string_view placement, Done done) = 0;
    virtual void ShowRewardedVideo(std::string_view placement, Done done) = 0;
    virtual void ShowBanner() {}
    virtual void HideBanner() {}

    // How long an advert of the kind is expected to run, and how much of the one showing is left (its
    // countdown stands still while the window is minimised); the manager's watchdog goes by them.
    virtual double ExpectedSeconds(AdKind kind) const { return kind == AdKind::Rewarded ? 15.0 : 5.0; }
    virtual double SecondsLeft() const { return 0.0; }
    // Takes the advert now showing down without answering: the manager has answered for it.
    virtual void Cancel() {}

    Impression onImpression;
};

}  // namespace quillo
