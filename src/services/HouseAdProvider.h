#pragma once
// The desktop's adverts: the game's own content, shown on cards over the whole window.
//
// - Interstitial: a card ("HouseAdCard") for one of the game's offers (the endless levels, the next
//   chapter, a hard level; texts from the local-first table "Json/Other/cfgHouseAds"), taken in turn.
//   Its close button appears after kInterstitialCloseSeconds, and the card goes by itself at
//   kInterstitialSeconds.
// - Rewarded video: an opt-in card ("AdCard") with a real countdown of kRewardedSeconds that stands
//   still while the window is minimised. "succ" when it runs out, "fail" when the player closes the
//   card before.
// - Banner: its state is kept, nothing is drawn.
//
// Both cards take every touch. The context's AdOverrides (quillo --ads ...) change the answers:
// rewarded=fail answers "fail" when the countdown ends, rewarded=none and interstitial=none report no
// advert ready, and "none" alone turns every placement off.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "services/IAdProvider.h"

namespace quillo {

class HouseAdCard;

// One offer of the game's own, as the table gives it.
struct HouseAd {
    std::string kind;  // "endless", "chapter", "hard"
    std::string title;
    std::string text;
};

// The table's entries; the built-in three when the table is missing or not understood (logged).
std::vector<HouseAd> LoadHouseAds();

class HouseAdProvider final : public IAdProvider {
public:
    static constexpr double kInterstitialCloseSeconds = 2.0;
    static constexpr double kInterstitialSeconds = 5.0;
    static constexpr double kRewardedSeconds = 15.0;
    static constexpr const char* kRewardedCardName = "AdCard";
    static constexpr const char* kInterstitialCardName = "HouseAdCard";
    static constexpr const char* kTablePath = "Json/Other/cfgHouseAds";

    HouseAdProvider() = default;
    // A card still showing goes with its provider, unanswered: the manager answers for it.
    ~HouseAdProvider() override { Cancel(); }
    HouseAdProvider(const HouseAdProvider&) = delete;
    HouseAdProvider& operator=(const HouseAdProvider&) = delete;

    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void ShowInterstitial(std::string_view placement, Done done) override;
    void ShowRewardedVideo(std::string_view placement, Done done) override;
    void ShowBanner() override { _bannerShown = true; }
    void HideBanner() override { _bannerShown = false; }
    bool BannerShown() const { return _bannerShown; }

    double ExpectedSeconds(AdKind kind) const override;
    double SecondsLeft() const override;
    void Cancel() override;

private:
    const HouseAd& NextAd();
    void Report(AdKind kind, std::string_view placement);

    bool _bannerShown = false;
    std::vector<HouseAd> _ads;
    std::size_t _next = 0;
    platform::Ref<HouseAdCard> _card;
};

}  // namespace quillo
