#pragma once
// The game's one way to adverts: the banner, the paced interstitials in front of pause, restart, next
// and home, and the rewarded videos of the offers. The adverts themselves come from an IAdProvider (the
// desktop stand-in unless one is set). Every answer is a result text, "succ" or not; a callback whose
// owner is gone by then is skipped.
//
// An interstitial place may show again only once its interval has passed since the end of its last
// interstitial; the intervals count from Initialize, so none shows right after start-up.
//
// Reach it as AdManager::Instance() (one per game context).

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "services/AdPlaces.h"
#include "services/IAdProvider.h"
#include "util/ActionExtend.h"

namespace quillo {

class GameContext;

class AdManager {
public:
    using Result = Callback<void(std::string_view result)>;

    static AdManager& Instance();

    AdManager();
    ~AdManager();
    AdManager(AdManager&&) noexcept;
    AdManager& operator=(AdManager&&) noexcept;

    // Replaces the provider (null: the desktop stand-in).
    void SetProvider(std::unique_ptr<IAdProvider> provider);
    IAdProvider& Provider() { return *_provider; }

    // Every interstitial place counts its interval from now.
    void Initialize();

    void ShowBanner();
    void HideBanner();
    bool IsFlagBannerShow() const { return _isFlagBannerShow; }

    bool IsInterstitialAdOk();
    bool IsRewardedVideoOk();

    void ShowPauseInterstitial(Result callback);
    void ShowNextOrHomeInterstitial(Result callback);
    void ShowRestartInterstitial(Result callback);
    // Shows one when the player has reached unlockLevel and interval seconds have passed at place.
    void ShowInterstitial(Result callback, InterPlace place, std::int32_t unlockLevel, std::int32_t interval);
    // Shows one now, whatever the pacing (answers "fail" when none is ready).
    void ShowInterstitial(Result callback, InterPlace place);
    void ResetInterstitialLastShowTime(InterPlace place);

    void ShowRewardedVideo(Result callback, AdRewardPlace placement);

private:
    std::unique_ptr<IAdProvider> _provider;
    std::map<InterPlace, std::int64_t> _lastShowMillis;
    bool _isFlagBannerShow = false;
};

// Hands the game's advert seams (banner, paced interstitials) to the advert manager and starts it.
void InstallAdvertising(GameContext& context);

}  // namespace quillo
