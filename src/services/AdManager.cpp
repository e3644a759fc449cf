#include "services/AdManager.h"

#include <string>
#include <utility>

#include "economy/AnalyticsSeam.h"
#include "economy/DB.h"
#include "economy/ads_const.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "services/DesktopAdProvider.h"
#include "timing/DateTimeExtend.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

std::int64_t NowMillis() {
    return DateTimeExtend::Now().UnixMillis();
}

void SendAdEvent(const char* name, const std::string& adsType) {
    AnalyticsSeam::Send({name, {{"AdsType", adsType}}});
}

}  // namespace

AdManager& AdManager::Instance() {
    return GameContext::Current().Get<AdManager>();
}

AdManager::AdManager() : _provider(std::make_unique<DesktopAdProvider>()) {}
AdManager::~AdManager() = default;
AdManager::AdManager(AdManager&&) noexcept = default;
AdManager& AdManager::operator=(AdManager&&) noexcept = default;

void AdManager::SetProvider(std::unique_ptr<IAdProvider> provider) {
    _provider = provider ? std::move(provider) : std::make_unique<DesktopAdProvider>();
}

void AdManager::Initialize() {
    const std::int64_t now = NowMillis();
    for (InterPlace place : {InterPlace::PauseInterstitial, InterPlace::BackReturnInterstitial,
                             InterPlace::NextOrHomeInterstitial, InterPlace::RestartInterstitial})
        _lastShowMillis[place] = now;
}

void AdManager::ShowBanner() {
    if (DB::User().MaxLv() < ads_const::Instance().BannerUnlockLevel) return;
    _isFlagBannerShow = true;
    _provider->ShowBanner();
}

void AdManager::HideBanner() {
    _isFlagBannerShow = false;
    _provider->HideBanner();
}

bool AdManager::IsInterstitialAdOk() {
    return _provider->IsInterstitialReady();
}

bool AdManager::IsRewardedVideoOk() {
    return _provider->IsRewardedVideoReady();
}

void AdManager::ShowPauseInterstitial(Result callback) {
    const ads_const& c = ads_const::Instance();
    ShowInterstitial(std::move(callback), InterPlace::PauseInterstitial, c.StopInterstitialUnlockLevel,
                     c.StopInterstitialTime);
}

void AdManager::ShowNextOrHomeInterstitial(Result callback) {
    const ads_const& c = ads_const::Instance();
    ShowInterstitial(std::move(callback), InterPlace::NextOrHomeInterstitial,
                     c.PassLevelInterstitialUnlockLevel, c.PassLevelInterstitialTime);
}

void AdManager::ShowRestartInterstitial(Result callback) {
    const ads_const& c = ads_const::Instance();
    ShowInterstitial(std::move(callback), InterPlace::RestartInterstitial, c.RestartInterstitialUnlockLevel,
                     c.RestartInterstitialTime);
}

void AdManager::ShowInterstitial(Result callback, InterPlace place, std::int32_t unlockLevel,
                                 std::int32_t interval) {
    if (DB::User().MaxLv() < unlockLevel) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    // A place never shown counts from start-up, as if Initialize had just run for it.
    const auto it = _lastShowMillis.try_emplace(place, NowMillis()).first;
    if (NowMillis() - it->second < static_cast<std::int64_t>(interval) * 1000) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    ShowInterstitial(std::move(callback), place);
}

void AdManager::ShowInterstitial(Result callback, InterPlace place) {
    if (!_provider->IsInterstitialReady()) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    ResetInterstitialLastShowTime(place);
    SendAdEvent("Ads_Interstitial", PlaceName(place));
    // The manager lives as long as the context, which outlives every answer of its provider.
    _provider->ShowInterstitial(PlaceName(place),
                                [this, place, callback = std::move(callback)](std::string_view result) {
                                    ActionExtend::InvokeSafe(callback, result);
                                    ResetInterstitialLastShowTime(place);
                                });
}

void AdManager::ResetInterstitialLastShowTime(InterPlace place) {
    _lastShowMillis[place] = NowMillis();
}

void AdManager::ShowRewardedVideo(Result callback, AdRewardPlace placement) {
    const std::string name = PlacementName(placement);
    SendAdEvent("Ads_Click", name);
    if (!_provider->IsRewardedVideoReady()) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    SendAdEvent("Ads_Suc", name);
    _provider->ShowRewardedVideo(name, [name, callback = std::move(callback)](std::string_view result) {
        if (result == kAdSucc) SendAdEvent("Ads_Return", name);
        ActionExtend::InvokeSafe(callback, result);
    });
}

void InstallAdvertising(GameContext& context) {
    GameServices& s = GameScope::Of(context).Services();
    AdManager& ads = context.Get<AdManager>();
    ads.Initialize();
    AdManager* a = &ads;
    s.showBanner = [a] { a->ShowBanner(); };
    s.hideBanner = [a] { a->HideBanner(); };
    using Done = GameServices::AdDone;
    s.showRestartInterstitial = [a](Done done) { a->ShowRestartInterstitial(std::move(done)); };
    s.showPauseInterstitial = [a](Done done) { a->ShowPauseInterstitial(std::move(done)); };
    s.showNextOrHomeInterstitial = [a](Done done) { a->ShowNextOrHomeInterstitial(std::move(done)); };
}

}  // namespace quillo
