// The advert manager: interstitials paced by level and by the interval since the last one ended at the
// same place, rewarded videos with their events, and the desktop stand-in with the --ads overrides.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/ads_const.h"
#include "offers/OfferFixture.h"
#include "platform/Clock.h"
#include "services/DesktopAdProvider.h"
#include "util/AdOverrides.h"

namespace quillo::test {
namespace {

class AdManagerTest : public OfferFixture {
protected:
    AdManagerTest() {
        ads_const& c = ads_const::Instance();
        c.RestartInterstitialUnlockLevel = 6;
        c.RestartInterstitialTime = 120;
        c.StopInterstitialUnlockLevel = 6;
        c.StopInterstitialTime = 90;
        DB::User().SetMaxLv(6);
        AdManager::Instance().Initialize();
    }
    void Advance(std::int64_t seconds) {
        platform::ManualClock& clock = *runtime().manualClock();
        clock.SetUnixMillis(clock.UnixMillis() + seconds * 1000);
    }
    // What a restart's interstitial answered so far; an advert still showing answers later, into the
    // same place.
    std::optional<std::string> Restart() {
        restartAnswer.reset();
        AdManager::Instance().ShowRestartInterstitial(
            [this](std::string_view r) { restartAnswer = std::string(r); });
        return restartAnswer;
    }

    std::optional<std::string> restartAnswer;
};

TEST_F(AdManagerTest, ARestartInterstitialWaitsForItsLevelAndItsInterval) {
    struct Case {
        std::int32_t maxLv;
        std::int64_t secondsSinceStart;
        bool shown;
    };
    const Case cases[] = {
        {5, 500, false},  // one below the unlock level
        {6, 119, false},  // right after start-up: within the first interval
        {6, 120, true},
        {7, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLv) + " " + std::to_string(c.secondsSinceStart));
        AdManager::Instance().Initialize();
        ads->shown.clear();
        DB::User().SetMaxLv(c.maxLv);
        Advance(c.secondsSinceStart);
        const std::optional<std::string> answer = Restart();
        if (c.shown) {
            EXPECT_FALSE(answer) << "the caller waits for the advert";
            ASSERT_EQ(ads->shown, std::vector<std::string>{"interstitial RestartInterstitial"});
            ads->Answer("succ");
        } else {
            EXPECT_EQ(answer, "fail");
            EXPECT_TRUE(ads->shown.empty());
        }
    }
}

TEST_F(AdManagerTest, TheIntervalCountsFromTheEndOfTheLastInterstitialAtThatPlace) {
    Advance(200);
    std::optional<std::string> answer;
    Restart();
    Advance(30);  // the advert runs for half a minute
    ads->Answer("succ");
    Advance(100);  // 130 s since it began, 100 s since it ended
    EXPECT_EQ(Restart(), "fail");
    // Other places keep their own pace.
    AdManager::Instance().ShowPauseInterstitial([&](std::string_view r) { answer = std::string(r); });
    EXPECT_EQ(ads->shown.size(), 2u);
    ads->Answer("");
    EXPECT_EQ(answer, "");  // the caller goes on whatever the result
    Advance(20);
    EXPECT_FALSE(Restart());
    EXPECT_EQ(ads->shown.back(), "interstitial RestartInterstitial");
}

TEST_F(AdManagerTest, ARewardedVideoReportsItsClickShowAndReturn) {
    struct Case {
        bool ready;
        const char* result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, "fail", {"Ads_Click"}},
        {true, "fail", {"Ads_Click", "Ads_Suc"}},
        {true, "succ", {"Ads_Click", "Ads_Suc", "Ads_Return"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.ready ? " ready" : ""));
        sink->names.clear();
        ads->shown.clear();
        ads->rewardedReady = c.ready;
        std::optional<std::string> answer;
        AdManager::Instance().ShowRewardedVideo([&](std::string_view r) { answer = std::string(r); },
                                                AdRewardPlace::AdGetEnergy);
        if (c.ready) {
            EXPECT_EQ(ads->shown, std::vector<std::string>{"rewarded AdGetEnergy"});
            EXPECT_FALSE(answer);
            ads->Answer(c.result);
        }
        EXPECT_EQ(answer, c.result);
        EXPECT_EQ(sink->names, c.events);
    }
}

TEST(AdPlacesTest, PlacementNames) {
    EXPECT_EQ(PlacementName(AdRewardPlace::AdGetSuperRail), "AdGetSuperRail");
    EXPECT_EQ(PlacementName(static_cast<AdRewardPlace>(3 + kPropRewardPlaceOffset)), "AdGetSuperRail");
    EXPECT_EQ(PlacementName(static_cast<AdRewardPlace>(102)), "102");
    EXPECT_EQ(PlaceName(InterPlace::NextOrHomeInterstitial), "NextOrHomeInterstitial");
}

// The desktop stand-in, as the game has it unless a test sets another provider.
class DesktopAdsTest : public OfferFixture {
protected:
    DesktopAdsTest() { AdManager::Instance().SetProvider(nullptr); }
    bool CardShown() {
        SceneObject* layer = UIMgr::SuperRoot();
        return layer && layer->Find(DesktopAdProvider::kCardName) != nullptr;
    }
};

TEST_F(DesktopAdsTest, ARewardedVideoIsACardThatAnswersWhenItGoes) {
    struct Case {
        std::optional<AdOverrides::Rewarded> setting;
        bool card;
        const char* answer;
    };
    const Case cases[] = {
        {std::nullopt, true, "succ"},
        {AdOverrides::Rewarded::Succeed, true, "succ"},
        {AdOverrides::Rewarded::Fail, true, "fail"},
        {AdOverrides::Rewarded::None, false, "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        context.Get<AdOverrides>().rewarded = c.setting;
        std::optional<std::string> answer;
        AdManager::Instance().ShowRewardedVideo([&](std::string_view r) { answer = std::string(r); },
                                                AdRewardPlace::AdGetSuperRail);
        Step();
        EXPECT_EQ(CardShown(), c.card);
        if (c.card) {
            EXPECT_FALSE(answer);
            RunFor(DesktopAdProvider::kCardSeconds - 0.2);
            EXPECT_FALSE(answer);
            EXPECT_TRUE(CardShown());
            RunFor(0.4);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(CardShown());
    }
}

TEST_F(DesktopAdsTest, AnInterstitialAnswersAtOnceUnlessThereIsNone) {
    for (const auto setting : {AdOverrides::Interstitial::Show, AdOverrides::Interstitial::None}) {
        context.Get<AdOverrides>().interstitial = setting;
        std::optional<std::string> answer;
        AdManager::Instance().ShowInterstitial([&](std::string_view r) { answer = std::string(r); },
                                               InterPlace::PauseInterstitial);
        EXPECT_EQ(answer, setting == AdOverrides::Interstitial::Show ? "succ" : "fail");
        EXPECT_FALSE(CardShown());
    }
}

}  // namespace
}  // namespace quillo::test
