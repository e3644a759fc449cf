#pragma once
// The game's one way to adverts: the banner, the paced interstitials in front of pause, restart, next
// and home, and the rewarded videos of the offers. The adverts themselves come from an IAdProvider (the
// desktop stand-in unless one is set). Every answer is a result text, "succ" or not; a callback whose
// owner is gone by then is skipped.
//
// An interstitial place may show again only once its interval has passed since the end of its last
// interstitial; the intervals count from Initialize, so none shows right after start-up. Pacing runs on
// the runtime's monotonic clock, so a change of the wall clock neither opens nor closes a gap.
//
// While an advert shows the music is paused. A provider that never answers would leave it paused and
// the caller waiting: a watchdog answers "fail" once the advert's expected end is 10 s past, and an
// answer that comes after that (or a second answer) is dropped.
//
// Reach it as AdManager::Instance() (one per game context).

#include <cstdint>
#include <functional>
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

    // How long after an advert's expected end the watchdog answers for it.
    static constexpr double kWatchdogGraceSeconds = 10.0;

    // Replaces the provider (null: the house adverts).
    void SetProvider(std::unique_ptr<IAdProvider> provider);
    IAdProvider& Provider() { return *_provider; }

    // Every interstitial place counts its interval from now; the provider's impressions go to the
    // analytics.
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

    // An advert is on screen (its answer has not come yet).
    bool IsShowing() const { return _showing != nullptr; }

private:
    struct Showing;
    using Answer = std::function<void(std::string_view result)>;
    // Shows through show, answering through answer exactly once: by the provider or by the watchdog.
    void Run(AdKind kind, const std::function<void(IAdProvider::Done)>& show, Answer answer);
    void ArmWatchdog(const std::shared_ptr<Showing>& showing, double seconds);
    void OnImpression(AdKind kind, const AdImpressionData& data);
    void RouteImpressions();

    std::unique_ptr<IAdProvider> _provider;
    std::map<InterPlace, std::int64_t> _lastShowMillis;  // monotonic
    std::shared_ptr<Showing> _showing;
    bool _isFlagBannerShow = false;
};

// Hands the game's advert seams (banner, paced interstitials) to the advert manager and starts it.
void InstallAdvertising(GameContext& context);

}  // namespace quillo
