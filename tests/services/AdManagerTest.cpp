// The advert manager: interstitials paced by level and by the monotonic time since the last one ended at
// the same place, rewarded videos with their events, the music paused while an advert shows, the
// watchdog for a provider that never answers, and the house adverts with the --ads overrides.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "economy/ads_const.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "offers/OfferFixture.h"
#include "platform/Clock.h"
#include "services/AppLifecycle.h"
#include "services/HouseAdProvider.h"
#include "services/LogEvent.h"
#include "services/RecordingAnalytics.h"
#include "util/AdOverrides.h"

namespace quillo::test {
namespace {

using Stream = AnalyticsStream;

// The offers' fixture with the analytics recorded and the music's pause and resume counted.
class AdFixture : public OfferFixture {
protected:
    // Runs after the base fixture is built, so the services exist. The recorder is set before the
    // manager is initialised, and Initialize also starts the pacing intervals, so each test begins
    // with no time passed since the last show.
    AdFixture() {
        LogEvent::Instance().SetRecorder(recorder);
        GameServices& s = GameScope::Of(context).Services();
        // The flag tells whether the music is held at this moment. The count is needed as well,
        // because after a pause and a resume the flag is false again, as if nothing had happened.
        s.pauseMusic = [this] {
            ++musicPauses;
            musicPaused = true;
        };
        s.resumeMusic = [this] { musicPaused = false; };
        AdManager::Instance().Initialize();
    }
    // Moves the monotonic clock (and the wall clock with it) without running frames.
    void Advance(double seconds) { runtime().manualClock()->Advance(seconds); }
    // Matches a part of a message, so tests do not depend on its full wording.
    bool Logged(const std::string& part) const {
        for (const std::string& t : capture.Texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // A missing root layer counts as no card shown, so this can be asked before any interface
    // exists.
    bool CardShown(const char* name) {
        SceneObject* layer = UIMgr::SuperRoot();
        return layer && layer->Find(name) != nullptr;
    }

    // Members are built after the base class and before the constructor's body. That is why the
    // runtime can be used here, and why the recorder below is ready when the constructor hands it
    // over.
    LogCapture capture{runtime().log()};
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    bool musicPaused = false;
    int musicPauses = 0;
};

// The paced places over the shipped constants and the house adverts, as the game has them.
class AdPacingTest : public AdFixture {
protected:
    // A null provider selects the house adverts in place of the one that the base fixture
    // supplies. The base constructor has already run, so this setting is the one that stays.
    AdPacingTest() { AdManager::Instance().SetProvider(nullptr); }
};

// Each row restarts the manager, sets the player's level and lets time pass, then asks for an
// advert at one place. A refusal must leave no trace beyond the answer; a show is followed through
// to its end.
TEST_F(AdPacingTest, ThePacedPlacesByLevelAndSecondsSinceTheLastShow) {
    const ads_const& c = ads_const::Instance();
    // The rows below wait one second less than the interval. With an interval above 1 that is
    // still a real wait, and not zero.
    ASSERT_GT(c.RestartInterstitialTime, 1);
    ASSERT_GT(c.StopInterstitialTime, 1);
    ASSERT_GT(c.PassLevelInterstitialTime, 1);
    enum class Place { Restart, Pause, NextOrHome };
    struct Case {
        Place place;
        std::int32_t maxLv;
        std::int32_t seconds;  // since the last show (here: since Initialize)
        bool shown;
    };
    // Each place gets three rows: a level one too low with time to spare, the right level one
    // second too early, and both conditions met. The last kind uses the exact interval, so the
    // limit itself counts as enough.
    const Case cases[] = {
        {Place::Restart, c.RestartInterstitialUnlockLevel - 1, c.RestartInterstitialTime + 100, false},
        {Place::Restart, c.RestartInterstitialUnlockLevel, c.RestartInterstitialTime - 1, false},
        {Place::Restart, c.RestartInterstitialUnlockLevel, c.RestartInterstitialTime, true},
        {Place::Pause, c.StopInterstitialUnlockLevel - 1, c.StopInterstitialTime + 100, false},
        {Place::Pause, c.StopInterstitialUnlockLevel, c.StopInterstitialTime - 1, false},
        {Place::Pause, c.StopInterstitialUnlockLevel + 5, c.StopInterstitialTime, true},
        {Place::NextOrHome, c.PassLevelInterstitialUnlockLevel - 1, c.PassLevelInterstitialTime + 100, false},
        {Place::NextOrHome, c.PassLevelInterstitialUnlockLevel, c.PassLevelInterstitialTime - 1, false},
        {Place::NextOrHome, c.PassLevelInterstitialUnlockLevel, c.PassLevelInterstitialTime, true},
    };
    // Indexed by the value of Place, so the order must follow the enum. The names are also the
    // AdsType values expected in the events.
    const char* names[] = {"RestartInterstitial", "PauseInterstitial", "NextOrHomeInterstitial"};
    for (const Case& row : cases) {
        const char* name = names[static_cast<int>(row.place)];
        SCOPED_TRACE(std::string(name) + " MaxLv " + std::to_string(row.maxLv) + " after " +
                     std::to_string(row.seconds) + " s");
        AdManager& manager = AdManager::Instance();
        // Starts the interval afresh, so it has to come before the clock is moved. Without it,
        // time from earlier rows would count and the rows that are one second short could show an
        // advert.
        manager.Initialize();
        recorder->entries.clear();
        musicPauses = 0;
        DB::User().SetMaxLv(row.maxLv);
        Advance(row.seconds);
        // Left empty until the callback runs, which keeps "not answered yet" apart from any
        // result, even an empty string.
        std::optional<std::string> answer;
        const auto done = [&](std::string_view r) { answer = std::string(r); };
        switch (row.place) {
            case Place::Restart:
                manager.ShowRestartInterstitial(done);
                break;
            case Place::Pause:
                manager.ShowPauseInterstitial(done);
                break;
            case Place::NextOrHome:
                manager.ShowNextOrHomeInterstitial(done);
                break;
        }
        Step();
        // A refused request answers "fail" and goes no further: no card, no event in any stream
        // and no pause of the music.
        if (!row.shown) {
            EXPECT_EQ(answer, "fail");
            EXPECT_FALSE(CardShown(HouseAdProvider::kInterstitialCardName));
            EXPECT_TRUE(recorder->entries.empty());
            EXPECT_EQ(musicPauses, 0);
            continue;
        }
        EXPECT_FALSE(answer) << "the caller waits for the advert";
        EXPECT_TRUE(CardShown(HouseAdProvider::kInterstitialCardName));
        EXPECT_TRUE(musicPaused);
        const std::vector<std::string> all = {"Ads_Interstitial", "Ads_Interstitial_Impression"};
        // The product stream gets just the request and the impression. The app stream, checked
        // next, gets these two and the milestones.
        EXPECT_EQ(recorder->Names(Stream::Product), all);
        // The impression's milestones go to the attribution and app streams.
        const std::string count = std::to_string(DB::Track().AfInsertionADs());
        EXPECT_EQ(
            recorder->Names(Stream::App),
            (std::vector<std::string>{"Ads_Interstitial", "Ads_Interstitial_Impression", "af_InsertionADs",
                                      "af_InsertionADs_" + count, "ad_impression_revenue"}));
        const AnalyticsEvent* shown = recorder->Last(Stream::Product, "Ads_Interstitial");
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->Find("AdsType"), nullptr);
        EXPECT_EQ(std::get<std::string>(*shown->Find("AdsType")), name);
        // A little longer than the card's own time, so that it closes by itself without a click.
        RunFor(HouseAdProvider::kInterstitialSeconds + 0.1);
        EXPECT_EQ(answer, "succ");
        EXPECT_FALSE(CardShown(HouseAdProvider::kInterstitialCardName));
        EXPECT_FALSE(musicPaused);
    }
}

TEST_F(AdPacingTest, PacingGoesByTheMonotonicClockNotTheWallClock) {
    DB::User().SetMaxLv(ads_const::Instance().RestartInterstitialUnlockLevel);
    platform::ManualClock& clock = *runtime().manualClock();
    // 24 x 3600 x 1000 is 86,400,000 ms, one day. Only the wall clock moves, so no monotonic time
    // has passed since Initialize and the request must still be refused.
    clock.SetUnixMillis(clock.UnixMillis() + 24LL * 3600 * 1000);  // the player sets the clock a day on
    std::optional<std::string> answer;
    AdManager::Instance().ShowRestartInterstitial([&](std::string_view r) { answer = std::string(r); });
    EXPECT_EQ(answer, "fail");
    EXPECT_FALSE(CardShown(HouseAdProvider::kInterstitialCardName));
}

// The manager over the fixture's provider, which answers only when the test says so.
class AdManagerTest : public AdFixture {
protected:
    // The level is exactly high enough for the restart place, so in these tests time alone decides
    // whether it may show.
    AdManagerTest() { DB::User().SetMaxLv(ads_const::Instance().RestartInterstitialUnlockLevel); }
    // Gives the answer known when the call returns: "fail" for a refusal, nothing while the
    // provider holds the request. The callback writes to a member because it may run long after
    // this function has returned.
    std::optional<std::string> Restart() {
        restartAnswer.reset();
        AdManager::Instance().ShowRestartInterstitial(
            [this](std::string_view r) { restartAnswer = std::string(r); });
        return restartAnswer;
    }

    std::optional<std::string> restartAnswer;
};

TEST_F(AdManagerTest, TheIntervalCountsFromTheEndOfTheLastInterstitialAtThatPlace) {
    const double interval = ads_const::Instance().RestartInterstitialTime;
    // The restart level is already set; taking the larger of the two unlocks the pause place
    // without locking the restart place again.
    DB::User().SetMaxLv(std::max(ads_const::Instance().StopInterstitialUnlockLevel, DB::User().MaxLv()));
    // With an interval of I, the advert begins at I+80 and ends at I+110. The second request comes
    // at 2I+90, which is I+10 after the beginning but only I-20 after the end, so it is refused.
    Advance(interval + 80);
    std::optional<std::string> answer;
    Restart();
    Advance(30);  // the advert runs for half a minute
    ads->Answer("succ");
    Advance(interval - 20);  // more than the interval since it began, less since it ended
    EXPECT_EQ(Restart(), "fail");
    // Other places keep their own pace.
    AdManager::Instance().ShowPauseInterstitial([&](std::string_view r) { answer = std::string(r); });
    // The two are the first restart advert and this pause advert; the refused restart request
    // never reached the provider.
    EXPECT_EQ(ads->shown.size(), 2u);
    ads->Answer("");
    EXPECT_EQ(answer, "");  // the caller goes on whatever the result
    // Brings the time since the restart advert ended to exactly the interval, (I-20)+20. The pause
    // advert shown in between has not pushed it back.
    Advance(20);
    // No answer yet means that the provider has taken the request, which the next line confirms.
    EXPECT_FALSE(Restart());
    EXPECT_EQ(ads->shown.back(), "interstitial RestartInterstitial");
}

TEST_F(AdManagerTest, ARewardedVideoReportsItsClickShowAndReturn) {
    struct Case {
        bool ready;
        const char* result;
        std::vector<std::string> events;
    };
    // The events mark how far the video got: the click is logged even when no video is ready,
    // Ads_Suc once one shows, and Ads_Return only when it ends in "succ".
    const Case cases[] = {
        {false, "fail", {"Ads_Click"}},
        {true, "fail", {"Ads_Click", "Ads_Suc"}},
        {true, "succ", {"Ads_Click", "Ads_Suc", "Ads_Return"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.ready ? " ready" : ""));
        recorder->entries.clear();
        ads->shown.clear();
        musicPauses = 0;
        ads->rewardedReady = c.ready;
        std::optional<std::string> answer;
        AdManager::Instance().ShowRewardedVideo([&](std::string_view r) { answer = std::string(r); },
                                                AdRewardPlace::AdGetEnergy);
        // Without a ready video the manager answers by itself during the call, so there is no
        // request for the provider to answer.
        if (c.ready) {
            EXPECT_EQ(ads->shown, std::vector<std::string>{"rewarded AdGetEnergy"});
            EXPECT_FALSE(answer);
            EXPECT_TRUE(musicPaused);
            ads->Answer(c.result);
        }
        EXPECT_EQ(answer, c.result);
        EXPECT_EQ(recorder->Names(Stream::Product), c.events);
        EXPECT_FALSE(musicPaused);
        // The flag is false in all three cases by now; the count shows that the music was paused
        // just when a video was shown.
        EXPECT_EQ(musicPauses, c.ready ? 1 : 0);
    }
}

TEST_F(AdManagerTest, AProviderThatNeverAnswersGetsOneFailFromTheWatchdog) {
    struct Case {
        bool rewarded;
        double expected;
    };
    // The expected length in seconds of each kind of advert. The watchdog waits this long plus its
    // grace time before it gives up.
    const Case cases[] = {{false, 5.0}, {true, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        // Drops requests left from the case before, so the size check below counts this case's
        // request alone.
        ads->pending.clear();
        // A list and not a single value, so that a second call of the callback would be seen.
        std::vector<std::string> answers;
        const auto done = [&](std::string_view r) { answers.emplace_back(r); };
        if (c.rewarded)
            AdManager::Instance().ShowRewardedVideo(done, AdRewardPlace::AdGetSuperRail);
        else
            AdManager::Instance().ShowInterstitial(done, InterPlace::PauseInterstitial);
        ASSERT_EQ(ads->pending.size(), 1u);
        // Stops half a second before the limit. The further second below ends half a second after
        // it, so the fail must fall within that gap.
        RunFor(c.expected + AdManager::kWatchdogGraceSeconds - 0.5);
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(musicPaused);
        RunFor(1.0);
        EXPECT_EQ(answers, std::vector<std::string>{"fail"});
        EXPECT_FALSE(musicPaused);
        EXPECT_FALSE(AdManager::Instance().IsShowing());
        // The provider's answer at last: too late, dropped.
        ads->Answer("succ");
        // The caller has already gone on after the fail, so a late "succ" must not reach it as a
        // second result.
        EXPECT_EQ(answers, std::vector<std::string>{"fail"});
        EXPECT_TRUE(Logged("late answer"));
        // Another half minute gives any timer that is still running a chance to answer again.
        RunFor(30.0);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST(AdPlacesTest, PlacementNames) {
    EXPECT_EQ(PlacementName(AdRewardPlace::AdGetSuperRail), "AdGetSuperRail");
    // A place's value raised by the offset gives the same name as the plain value, here 3 for
    // AdGetSuperRail. A value without a name, such as 102 below, is written as its number.
    EXPECT_EQ(PlacementName(static_cast<AdRewardPlace>(3 + kPropRewardPlaceOffset)), "AdGetSuperRail");
    EXPECT_EQ(PlacementName(static_cast<AdRewardPlace>(102)), "102");
    EXPECT_EQ(PlaceName(InterPlace::NextOrHomeInterstitial), "NextOrHomeInterstitial");
}

TEST(AdOverridesTest, NoneTurnsEveryPlacementOff) {
    const std::optional<AdOverrides> none = ParseAdOverrides("none");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->off);
    const std::optional<AdOverrides> both = ParseAdOverrides("interstitial=none,rewarded=fail");
    ASSERT_TRUE(both);
    // Turning one placement off by name does not set the general switch, so the rewarded setting
    // beside it still has its effect.
    EXPECT_FALSE(both->off);
    EXPECT_EQ(both->rewarded, AdOverrides::Rewarded::Fail);
    // A bare "none" stands only by itself. Joined with another setting, the whole text is refused
    // and no part of it is applied.
    EXPECT_FALSE(ParseAdOverrides("none,rewarded=succ"));
}

// The house adverts, as the game has them unless a test sets another provider.
class HouseAdsTest : public AdFixture {
protected:
    HouseAdsTest() { AdManager::Instance().SetProvider(nullptr); }
    // Clears the last answer, asks for a video and steps once, so the card can be looked for
    // afterwards. An empty return means that the advert is still running.
    std::optional<std::string> ShowRewarded() {
        answer.reset();
        AdManager::Instance().ShowRewardedVideo([this](std::string_view r) { answer = std::string(r); },
                                                AdRewardPlace::AdGetSuperRail);
        Step();
        return answer;
    }
    // Follows the result of Find without a check, so call it only while the card is known to be
    // up.
    SceneObject& Card(const char* name) { return *UIMgr::SuperRoot()->Find(name); }

    std::optional<std::string> answer;
};

TEST_F(HouseAdsTest, ARewardedVideoCountsDownFifteenSecondsAndClosingEarlyFails) {
    struct Case {
        std::optional<AdOverrides::Rewarded> setting;
        double closeAt;  // < 0: left to run out
        const char* answer;
    };
    // With no override the video succeeds if left to run out. Closing at 14 seconds fails even
    // when success is set, and the Fail setting fails a video that was watched to the end.
    const Case cases[] = {
        {std::nullopt, -1.0, "succ"},
        {AdOverrides::Rewarded::Succeed, 14.0, "fail"},
        {AdOverrides::Rewarded::Fail, -1.0, "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " closed at " + std::to_string(c.closeAt));
        context.Get<AdOverrides>().rewarded = c.setting;
        recorder->entries.clear();
        EXPECT_FALSE(ShowRewarded());
        ASSERT_TRUE(CardShown(HouseAdProvider::kRewardedCardName));
        // The remaining seconds are rounded up: the count still reads 15 just after the start, and
        // 1 when half a second is left.
        EXPECT_EQ(TextAt(Card(HouseAdProvider::kRewardedCardName), "Root/Body/Countdown"), "Reward in 15 s");
        if (c.closeAt >= 0.0) {
            RunFor(c.closeAt);
            EXPECT_FALSE(answer);
            Click(Card(HouseAdProvider::kRewardedCardName), "Root/closeButton");
        } else {
            RunFor(HouseAdProvider::kRewardedSeconds - 0.5);
            EXPECT_FALSE(answer);
            EXPECT_EQ(TextAt(Card(HouseAdProvider::kRewardedCardName), "Root/Body/Countdown"),
                      "Reward in 1 s");
            RunFor(1.0);
        }
        // Checked before the next step because the answer comes with the click itself; the card is
        // looked for only after that step.
        EXPECT_EQ(answer, c.answer);
        Step();
        EXPECT_FALSE(CardShown(HouseAdProvider::kRewardedCardName));
        EXPECT_FALSE(musicPaused);
        // The impression reaches the analytics as the card shows.
        const std::string count = std::to_string(DB::Track().AfAdRewardAD());
        // The same list holds for all three cases: the impression is counted because the card was
        // shown, whatever the answer turned out to be.
        EXPECT_EQ(recorder->Names(Stream::App),
                  (std::vector<std::string>{"Ads_Suc", "Ads_Suc_Impression", "af_AdRewardAD",
                                            "af_AdRewardAD_" + count, "ad_impression_revenue"}));
        const std::vector<std::string> product = recorder->Names(Stream::Product);
        // Other events share this stream, so the two of interest are counted. The postback comes
        // once per show, the return event only with a reward.
        EXPECT_EQ(std::count(product.begin(), product.end(), "house_sdk_postbacks"), 1);
        EXPECT_EQ(std::count(product.begin(), product.end(), "Ads_Return"),
                  std::string(c.answer) == "succ" ? 1 : 0);
    }
}

// Five seconds are used up before the pause, which leaves 10. After it, 9.5 more make 14.5 and no
// answer yet, and one more second passes 15. Time spent minimised counts for neither the advert
// nor the watchdog.
TEST_F(HouseAdsTest, TheCountdownStandsStillWhileTheWindowIsMinimised) {
    ShowRewarded();
    RunFor(5.0);
    AppLifecycle::Instance().OnApplicationPause(true);
    // Well past the advert's end and the watchdog's: nothing answers while the window is away.
    RunFor(HouseAdProvider::kRewardedSeconds + AdManager::kWatchdogGraceSeconds + 5.0);
    EXPECT_FALSE(answer);
    EXPECT_EQ(TextAt(Card(HouseAdProvider::kRewardedCardName), "Root/Body/Countdown"), "Reward in 10 s");
    AppLifecycle::Instance().OnApplicationPause(false);
    RunFor(9.5);
    EXPECT_FALSE(answer);
    RunFor(1.0);
    EXPECT_EQ(answer, "succ");
}

TEST_F(HouseAdsTest, ACardTakenDownWithItsScreenIsAnsweredByTheWatchdog) {
    std::vector<std::string> answers;
    AdManager::Instance().ShowRewardedVideo([&](std::string_view r) { answers.emplace_back(r); },
                                            AdRewardPlace::AdGetEnergy);
    Step();
    // The card goes without being closed or running out, so the provider gives no answer. The
    // watchdog must still release the caller and the music.
    runtime().scene().Destroy(&Card(HouseAdProvider::kRewardedCardName));
    // One second before the watchdog's limit; the two seconds below carry the test one second past
    // it.
    RunFor(HouseAdProvider::kRewardedSeconds + AdManager::kWatchdogGraceSeconds - 1.0);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(musicPaused);
    RunFor(2.0);
    EXPECT_EQ(answers, std::vector<std::string>{"fail"});
    EXPECT_FALSE(musicPaused);
}

TEST_F(HouseAdsTest, AnInterstitialClosesAfterTwoSecondsAndGoesAtFive) {
    std::vector<std::string> answers;
    AdManager::Instance().ShowInterstitial([&](std::string_view r) { answers.emplace_back(r); },
                                           InterPlace::PauseInterstitial);
    Step();
    ASSERT_TRUE(CardShown(HouseAdProvider::kInterstitialCardName));
    SceneObject& card = Card(HouseAdProvider::kInterstitialCardName);
    // The card cannot be closed at first; the button appears once the closing delay has passed.
    EXPECT_FALSE(Shown(card, "Root/closeButton"));
    RunFor(HouseAdProvider::kInterstitialCloseSeconds + 0.1);
    ASSERT_TRUE(Shown(card, "Root/closeButton"));
    Click(card, "Root/closeButton");
    // Closing an interstitial early is still a "succ", unlike a rewarded video, where it loses the
    // reward.
    EXPECT_EQ(answers, std::vector<std::string>{"succ"});
    Step();
    EXPECT_FALSE(CardShown(HouseAdProvider::kInterstitialCardName));

    // Left alone, the next one goes by itself, with the next of the game's offers on it.
    AdManager::Instance().ShowInterstitial([&](std::string_view r) { answers.emplace_back(r); },
                                           InterPlace::PauseInterstitial);
    Step();
    // The first show used the advert at index 0, so this one takes index 1. The card is looked up
    // again because the earlier reference belonged to the card that has gone.
    EXPECT_EQ(TextAt(Card(HouseAdProvider::kInterstitialCardName), "Root/Body/Title"),
              LoadHouseAds()[1].title);
    // Runs 5 - 2 = 3 seconds, during which the card stays up. The 2.1 seconds that follow take it
    // past 5, and it answers without a click.
    RunFor(HouseAdProvider::kInterstitialSeconds - HouseAdProvider::kInterstitialCloseSeconds);
    EXPECT_EQ(answers.size(), 1u);
    RunFor(HouseAdProvider::kInterstitialCloseSeconds + 0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"succ", "succ"}));
}

TEST_F(HouseAdsTest, TheOverridesTurnPlacementsOff) {
    struct Case {
        AdOverrides overrides;
        bool interstitial;
        bool rewarded;
    };
    AdOverrides none;
    none.off = true;
    AdOverrides noRewarded;
    noRewarded.rewarded = AdOverrides::Rewarded::None;
    AdOverrides noInterstitial;
    noInterstitial.interstitial = AdOverrides::Interstitial::None;
    // Default overrides leave both kinds available, the general switch stops both, and each single
    // setting stops its own kind and leaves the other.
    const Case cases[] = {
        {{}, true, true}, {none, false, false}, {noRewarded, true, false}, {noInterstitial, false, true}};
    for (const Case& c : cases) {
        context.Get<AdOverrides>() = c.overrides;
        EXPECT_EQ(AdManager::Instance().IsInterstitialAdOk(), c.interstitial);
        EXPECT_EQ(AdManager::Instance().IsRewardedVideoOk(), c.rewarded);
    }
    context.Get<AdOverrides>() = none;
    // The refusal comes as an ordinary "fail" with no card, so a caller needs no special path for
    // adverts that are turned off.
    EXPECT_EQ(ShowRewarded(), "fail");
    EXPECT_FALSE(CardShown(HouseAdProvider::kRewardedCardName));
}

TEST_F(HouseAdsTest, TheBannerKeepsItsStateAndDrawsNothing) {
    // The banner's state is asked of the house provider itself, so the cast also proves that a
    // null provider led to that class.
    auto* house = dynamic_cast<HouseAdProvider*>(&AdManager::Instance().Provider());
    ASSERT_NE(house, nullptr);
    DB::User().SetMaxLv(ads_const::Instance().BannerUnlockLevel);
    AdManager::Instance().ShowBanner();
    EXPECT_TRUE(AdManager::Instance().IsFlagBannerShow());
    EXPECT_TRUE(house->BannerShown());
    // The banner is a state and not an object: showing it adds nothing under the root.
    EXPECT_EQ(UIMgr::SuperRoot()->ChildCount(), 0u);
    AdManager::Instance().HideBanner();
    EXPECT_FALSE(house->BannerShown());
}

TEST_F(HouseAdsTest, AMalformedLocalTableFallsBackToTheBuiltInAdverts) {
    // Read before any local file is written, so this is the table that comes with the game.
    const std::vector<HouseAd> shipped = LoadHouseAds();
    ASSERT_EQ(shipped.size(), 3u);
    // Three ways to be wrong: text that is not JSON, valid JSON with an object where a list is
    // needed, and a list whose title is a number.
    for (const char* bad : {"{not json", "{\"kind\": \"endless\"}", "[{\"kind\": \"hard\", \"title\": 3}]"}) {
        SCOPED_TRACE(bad);
        std::filesystem::create_directories(data / "1.0.0/Json/Other");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement and the load below reads all of it. Each round replaces the text of the round
        // before.
        std::ofstream(data / "1.0.0/Json/Other/cfgHouseAds.json") << bad;
        const std::vector<HouseAd> loaded = LoadHouseAds();
        // An assertion, because the next line reads the first advert and needs a list that is not
        // empty.
        ASSERT_FALSE(loaded.empty());
        EXPECT_FALSE(loaded.front().title.empty());
        EXPECT_TRUE(Logged("holds no advert"));
    }
    // A local table that is understood wins over the shipped one.
    std::ofstream(data / "1.0.0/Json/Other/cfgHouseAds.json")
        << R"([{"kind": "hard", "title": "T", "text": "X"}])";
    const std::vector<HouseAd> local = LoadHouseAds();
    // One entry and not four: a valid local table replaces the shipped adverts and is not added to
    // them.
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].title, "T");
}

}  // namespace
}  // namespace quillo::test
