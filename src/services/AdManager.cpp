/*
 * Decides whether an advert may show, runs it through the provider and passes the result back to
 * the caller. Paced interstitials first pass a level and an interval check, then join the unpaced
 * path; that path and the rewarded videos silence the music, open the spinner and hand over to
 * Run. Run arms a watchdog and then starts the provider, and the two compete for one shared
 * Showing record whose answered flag lets the first result through and drops the other. Initialize
 * has to come before the first advert, since it connects the impressions and starts the intervals.
 */
#include "services/AdManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "economy/DB.h"
#include "economy/ads_const.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "services/HouseAdProvider.h"
#include "services/LogEvent.h"
#include "timing/TimeManager.h"
#include "ui/WaitingDialog.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// Milliseconds on the monotonic clock (whole ones, so a sum of frame steps compares exactly).
std::int64_t NowMillis() {
    return std::llround(GameContext::Current().Runtime().clock().RealtimeSinceStartup() * 1000.0);
}

GameServices& Services() {
    return GameScope::Of(GameContext::Current()).Services();
}

// The spinner over the advert's first moments; it closes itself after 2 s.
constexpr float kWaitingSeconds = 2.0f;

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded video";
    }
    return "advert";
}

}  // namespace

// The state of one advert, shared by the provider's answer and the watchdog. The manager's
// _showing owns it and the callbacks hold weak pointers, so a callback that outlives it finds
// nothing to answer.
struct AdManager::Showing {
    AdKind kind = AdKind::Interstitial;
    Answer answer;
    // Set before answer is called, so a second result arriving during that call is already
    // refused.
    bool answered = false;
    // The timer to cancel on an answer; it is replaced each time the watchdog is armed again.
    int watchdog = 0;
};

AdManager& AdManager::Instance() {
    return GameContext::Current().Get<AdManager>();
}

// Starting with the house adverts means the provider can be used without a null check.
AdManager::AdManager() : _provider(std::make_unique<HouseAdProvider>()) {}
AdManager::~AdManager() = default;
AdManager::AdManager(AdManager&&) noexcept = default;
AdManager& AdManager::operator=(AdManager&&) noexcept = default;

void AdManager::SetProvider(std::unique_ptr<IAdProvider> provider) {
    _provider = provider ? std::move(provider) : std::make_unique<HouseAdProvider>();
    // The impression handler lives in the provider object, so a new provider needs its own.
    RouteImpressions();
}

void AdManager::RouteImpressions() {
    // The handler captures this: the manager must stay at its address while the provider can
    // report, or be routed again after a move.
    _provider->onImpression = [this](AdKind kind, const AdImpressionData& data) { OnImpression(kind, data); };
}

void AdManager::Initialize() {
    RouteImpressions();
    // One clock reading serves the four places, so their intervals start at the same moment.
    const std::int64_t now = NowMillis();
    for (InterPlace place : {InterPlace::PauseInterstitial, InterPlace::BackReturnInterstitial,
                             InterPlace::NextOrHomeInterstitial, InterPlace::RestartInterstitial})
        _lastShowMillis[place] = now;
}

void AdManager::OnImpression(AdKind kind, const AdImpressionData& data) {
    LogEvent& log = LogEvent::Instance();
    // The postback goes out for banners and rewarded videos, but not for interstitials.
    switch (kind) {
        case AdKind::Banner:
            log.Ads_Impression_Revenue(&data);
            log.Ads_BannerImpression(&data);
            log.Ads_Impression_Postback(&data);
            break;
        case AdKind::Interstitial:
            log.Ads_InterstitialImpression(&data);
            log.Ads_Impression_Revenue(&data);
            break;
        case AdKind::Rewarded:
            log.Ads_RewardImpression(&data);
            log.Ads_Impression_Revenue(&data);
            log.Ads_Impression_Postback(&data);
            break;
    }
}

void AdManager::ShowBanner() {
    // Below the unlock level the request is ignored and the flag keeps its value. The flag records
    // what was last asked of the provider, not whether a banner is visible.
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
    // The settings call the pause place "Stop" and, further down, the next-or-home place
    // "PassLevel".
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
    // Reaching the unlock level exactly is enough.
    if (DB::User().MaxLv() < unlockLevel) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    // A place never shown counts from start-up, as if Initialize had just run for it.
    const auto it = _lastShowMillis.try_emplace(place, NowMillis()).first;
    // With an interval of 60 and a last stamp of 10000 ms, the place is refused at 69999 and opens
    // at 70000. Widening before the multiplication keeps a long interval from overflowing 32 bits.
    if (NowMillis() - it->second < static_cast<std::int64_t>(interval) * 1000) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    ShowInterstitial(std::move(callback), place);
}

void AdManager::ShowInterstitial(Result callback, InterPlace place) {
    // Nothing has been paused, opened or stamped yet, so a refusal here leaves no state to restore
    // and does not restart the interval.
    if (!_provider->IsInterstitialReady()) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    LogEvent::Instance().SetInterPlace(place);
    CallHook(Services().pauseMusic);
    WaitingDialog::Open(kWaitingSeconds);
    const std::string name = PlaceName(place);
    // The manager lives as long as the context, which outlives every answer of its provider.
    Run(
        AdKind::Interstitial,
        [this, name](IAdProvider::Done done) { _provider->ShowInterstitial(name, std::move(done)); },
        [this, place, callback = std::move(callback)](std::string_view result) {
            // The spinner may still be open if the answer comes within its 2 s. It is closed and
            // the music resumed before the caller's callback runs.
            WaitingDialog::Close();
            CallHook(Services().resumeMusic);
            ActionExtend::InvokeSafe(callback, result);
            ResetInterstitialLastShowTime(place);
        });
    // The place is stamped at the start and again on the answer, so the interval runs from the
    // advert's end: started at 100 s and answered at 130 s with an interval of 60, it opens again
    // at 190 s.
    ResetInterstitialLastShowTime(place);
    LogEvent::Instance().Ads_Interstitial(place);
}

void AdManager::ResetInterstitialLastShowTime(InterPlace place) {
    _lastShowMillis[place] = NowMillis();
}

void AdManager::ShowRewardedVideo(Result callback, AdRewardPlace placement) {
    const std::string name = PlacementName(placement);
    LogEvent& log = LogEvent::Instance();
    // The click is logged before the ready check, so presses that find no advert are counted too.
    log.Ads_RewardVideoClick(name);
    if (!_provider->IsRewardedVideoReady()) {
        ActionExtend::InvokeSafe(callback, kAdFail);
        return;
    }
    // Logged once an advert is ready, before it has been watched; a completed watch is logged
    // separately in the answer below.
    log.Ads_RewardVideoSuc(name);
    CallHook(Services().pauseMusic);
    // Unlike an interstitial, a rewarded video also stops the sounds already playing.
    CallHook(Services().stopAllSounds);
    WaitingDialog::Open(kWaitingSeconds);
    Run(
        AdKind::Rewarded,
        [this, name](IAdProvider::Done done) { _provider->ShowRewardedVideo(name, std::move(done)); },
        [name, callback = std::move(callback)](std::string_view result) {
            WaitingDialog::Close();
            if (result == kAdSucc) LogEvent::Instance().Ads_RewardVideoReturn(name, "ADS");
            CallHook(Services().resumeMusic);
            ActionExtend::InvokeSafe(callback, result);
        });
}

void AdManager::Run(AdKind kind, const std::function<void(IAdProvider::Done)>& show, Answer answer) {
    auto showing = std::make_shared<Showing>();
    showing->kind = kind;
    showing->answer = std::move(answer);
    _showing = showing;
    std::weak_ptr<Showing> weak = showing;
    // Armed before show is called, because a provider may answer from inside that call and the
    // answer needs a timer to cancel. An advert expected to last 30 s gets 30 + 10 = 40 s.
    ArmWatchdog(showing, _provider->ExpectedSeconds(kind) + kWatchdogGraceSeconds);
    show([this, weak, kind](std::string_view result) {
        const std::shared_ptr<Showing> s = weak.lock();
        if (!s || s->answered) {
            platform::Log::Warning(std::string("ads: a late answer of a ") + KindName(kind) + " (\"" +
                                   std::string(result) + "\") was dropped");
            return;
        }
        // The record is marked, its timer cancelled and _showing cleared before the answer runs,
        // so a callback sees IsShowing() false and can start another advert. The local s keeps the
        // record alive while its own function runs.
        s->answered = true;
        TimeManager::CancelInvoke(s->watchdog);
        // Compared first so that the record of a newer advert is not cleared.
        if (_showing == s) _showing.reset();
        s->answer(result);
    });
}

void AdManager::ArmWatchdog(const std::shared_ptr<Showing>& showing, double seconds) {
    std::weak_ptr<Showing> weak = showing;
    showing->watchdog = TimeManager::SetupInvoke(seconds, [this, weak] {
        const std::shared_ptr<Showing> s = weak.lock();
        if (!s || s->answered) return;
        // A countdown that stood still (the window was minimised) still has its time to run.
        const double left = _provider->SecondsLeft();
        if (left > 0.0) {
            // With 12 s left the next check comes in 22 s. This repeats until the provider reports
            // no time left.
            ArmWatchdog(s, left + kWatchdogGraceSeconds);
            return;
        }
        platform::Log::Warning(std::string("ads: the ") + KindName(s->kind) +
                               " did not answer in time; it counts as not watched");
        // Marked before Cancel, so an answer the provider gives while being cancelled is dropped
        // as late and the caller gets the single "fail" below.
        s->answered = true;
        if (_showing == s) _showing.reset();
        _provider->Cancel();
        s->answer(kAdFail);
    });
}

void InstallAdvertising(GameContext& context) {
    GameServices& s = GameScope::Of(context).Services();
    AdManager& ads = context.Get<AdManager>();
    // Starts the intervals and connects the impressions before the game can reach the manager
    // through the hooks below.
    ads.Initialize();
    // The hooks keep this bare pointer, so the manager must neither move nor be destroyed while
    // the services can still call them.
    AdManager* a = &ads;
    s.showBanner = [a] { a->ShowBanner(); };
    s.hideBanner = [a] { a->HideBanner(); };
    using Done = GameServices::AdDone;
    s.showRestartInterstitial = [a](Done done) { a->ShowRestartInterstitial(std::move(done)); };
    s.showPauseInterstitial = [a](Done done) { a->ShowPauseInterstitial(std::move(done)); };
    s.showNextOrHomeInterstitial = [a](Done done) { a->ShowNextOrHomeInterstitial(std::move(done)); };
}

}  // namespace quillo
