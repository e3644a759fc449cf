// The energy and track-prop offers pressed through the pointer: gold with enough and too little money,
// adverts that finish, fail or are pressed twice, the daily advert limits, a prop without an advert
// amount, and what the opener hears when the offer closes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "economy/ConstManager.h"
#include "economy/EnergyMgr.h"
#include "economy/ads_const.h"
#include "economy/base_const.h"
#include "economy/level_const.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/StoredGameRecords.h"
#include "offers/EnergyNotEnoughDialog.h"
#include "offers/GamePropNotEnoughDialog.h"

namespace quillo::test {
namespace {

// Paths from the dialog's root. Both offers use the same layout, so the same constants serve the
// prop and the energy dialog.
constexpr const char* kGold = "Root/Body/Buttons/goldButton";
constexpr const char* kGoldGet = "Root/Body/Buttons/goldButton/goldGetValueBg/goldGetValueTex";
constexpr const char* kAds = "Root/Body/Buttons/adsButton";
constexpr const char* kClose = "Root/closeButton";
// A child of the advert button, so it is hidden whenever the button is.
constexpr const char* kAdTimes = "Root/Body/Buttons/adsButton/_adTimeBg";

// Puts known prices, amounts and limits over the loaded configuration. The base fixture's
// constructor has already initialised the configuration by the time this one runs, so the values
// set here are the ones the dialogs see.
class OffersTest : public OfferFixture {
protected:
    OffersTest() {
        base_const& c = base_const::Instance();
        c.UnlimitedEnergyLv = 0;  // energy is counted from the first level
        c.EnergyRecoverUpperLimit = 5;
        c.BuyEnergyNeedGold = 100;
        c.BuyOnceGetEnergyNum = 5;
        c.AdGetEnergyTimePerDay = 5;
        // Prop id to price and amount: prop 3, the track, costs 150 gold and gives 3.
        level_const::Instance().PropGoldBuyData = {{3, {150, 3}}};
        // Prop id to the amount one advert gives. Energy, id 1, has no entry here; tests that need
        // an energy advert add one.
        ads_const::Instance().PropWatchAdsData = {{3, 1}};
        ConstManager::Instance().AdGetPropTrackTimePerDay = 3;
    }

    // Waits out the opening animation before handing the dialog back, so that a press lands on a
    // button at its final place.
    SceneObject& OpenPropOffer() {
        GamePropNotEnoughDialog* dialog = GamePropNotEnoughDialog::Create(PropID::Track);
        EXPECT_NE(dialog, nullptr);
        Settle();
        return dialog->sceneObject();
    }
    SceneObject& OpenEnergyOffer() {
        EnergyNotEnoughDialog* dialog = EnergyNotEnoughDialog::Create();
        EXPECT_NE(dialog, nullptr);
        Settle();
        return dialog->sceneObject();
    }
};

// Each case sets the purse and the price entry before opening the offer, presses gold once and
// expects the dialog to be closed, whether or not anything was bought.
TEST_F(OffersTest, GoldBuysTheEntrysPropsOrJustClosesWithTooLittleMoney) {
    struct Case {
        std::int32_t money;
        std::vector<std::int32_t> entry;
        std::int32_t moneyAfter, propsAfter;
    };
    // In the first case 400 - 150 leaves 250 gold and the count goes from 0 to 3. A purse equal to
    // the price is enough; one coin short, 99 against 100, leaves both numbers untouched.
    const Case cases[] = {
        {400, {150, 3}, 250, 3},  // the shipped price
        {150, {100, 2}, 50, 2},
        {150, {150, 3}, 0, 3},  // exactly the price
        {99, {100, 2}, 99, 0},  // too little: nothing bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        DB::Bag().SetMoney(c.money);
        DB::Bag().SetTrackNumber(0);
        level_const::Instance().PropGoldBuyData = {{3, c.entry}};
        SceneObject& dialog = OpenPropOffer();
        EXPECT_EQ(TextAt(dialog, kGold + std::string("/goldPriceTex")), std::to_string(c.entry[0]));
        EXPECT_EQ(TextAt(dialog, kGoldGet), "x" + std::to_string(c.entry[1]));
        Click(dialog, kGold);
        Settle();
        EXPECT_FALSE(IsOpen<GamePropNotEnoughDialog>());
        EXPECT_EQ(DB::Bag().Money(), c.moneyAfter);
        EXPECT_EQ(DB::Bag().TrackNumber(), c.propsAfter);
    }
}

// A missing price entry gives no dialog at all: Create returns null, the service that the game
// calls reports false, and nothing is left open.
TEST_F(OffersTest, APropWithoutAPriceEntryGetsNoOffer) {
    level_const::Instance().PropGoldBuyData.clear();
    EXPECT_EQ(GamePropNotEnoughDialog::Create(PropID::Track), nullptr);
    EXPECT_FALSE(GameScope::Of(context).Services().openPropOffer(3));
    EXPECT_EQ(UIMgr::Count(), 0);
}

// Only the answer "succ" grants the prop and counts towards the daily limit. Any other answer
// changes neither and leaves the offer open for another try.
TEST_F(OffersTest, AnAdvertGrantsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* result;
        std::int32_t propsAfter, watchedAfter;
        bool stillOpen;
    };
    const Case cases[] = {{"succ", 1, 1, false}, {"fail", 0, 0, true}, {"", 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        DB::Bag().SetTrackNumber(0);
        DB::Track().SetAdForPropTrack(0);
        // Cleared for each case, because the list is compared whole after the press.
        ads->shown.clear();
        SceneObject& dialog = OpenPropOffer();
        Click(dialog, kAds);
        ASSERT_EQ(ads->shown, std::vector<std::string>{"rewarded AdGetSuperRail"});
        // The fake provider runs the dialog's callback inside this call; until then the advert
        // counts as still showing.
        ads->Answer(c.result);
        Settle();
        EXPECT_EQ(DB::Bag().TrackNumber(), c.propsAfter);
        EXPECT_EQ(DB::Track().AdForPropTrack(), c.watchedAfter);
        EXPECT_EQ(IsOpen<GamePropNotEnoughDialog>(), c.stillOpen);
        if (c.stillOpen) {
            // A failed advert leaves the dialog up, so it is closed here before the next case
            // opens its own.
            Click(dialog, kClose);
            Settle();
        }
    }
}

// The provider holds its answer back, so the second and third presses arrive while the first
// request is still pending and must not start another.
TEST_F(OffersTest, PressesWhileAnAdvertIsShowingDoNotGrantTwice) {
    SceneObject& dialog = OpenPropOffer();
    Click(dialog, kAds);
    Click(dialog, kAds);
    Click(dialog, kAds);
    EXPECT_EQ(ads->shown.size(), 1u);
    ads->Answer("succ");
    Settle();
    EXPECT_EQ(DB::Bag().TrackNumber(), 1);
    EXPECT_EQ(DB::Track().AdForPropTrack(), 1);

    // Once an advert has answered, the next press asks for another.
    DB::Bag().SetEnergy(0);
    ads_const::Instance().PropWatchAdsData = {{1, 2}};
    SceneObject& energy = OpenEnergyOffer();
    Click(energy, kAds);
    ads->Answer("fail");
    // The failed advert left the same dialog open, so it can be pressed again; of these two
    // presses only the first asks for an advert.
    Click(energy, kAds);
    Click(energy, kAds);
    // One request from the prop offer, one that failed and one from the last two presses.
    EXPECT_EQ(ads->shown.size(), 3u);
    ads->Answer("succ");
    Settle();
    // One advert gives 2 points on top of 0; the failed one added nothing and is not in the count
    // below.
    EXPECT_EQ(DB::Bag().Energy(), 2);
    EXPECT_EQ(DB::Track().AdForEnergy(), 1);
}

// Runs the same limits through both offers, each with its own limit and its own count of adverts
// watched. The counter shows what is left, limit minus used: 3 - 2 gives "1".
TEST_F(OffersTest, TheDailyAdvertLimitHidesTheButtonOrTheCounter) {
    struct Case {
        std::int32_t limit, used;
        bool adsShown, counterShown;
        const char* left;
    };
    const Case cases[] = {
        {3, 0, true, true, "3"},
        {3, 2, true, true, "1"},
        {3, 3, false, true, "0"},
        {-1, 7, true, false, nullptr},  // no limit: the counter is hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.used));
        ConstManager::Instance().AdGetPropTrackTimePerDay = c.limit;
        DB::Track().SetAdForPropTrack(c.used);
        SceneObject& prop = OpenPropOffer();
        EXPECT_EQ(Shown(prop, kAds), c.adsShown);
        // The counter sits inside the button, so at 3 of 3 it is out of sight although its own
        // state is to be shown.
        EXPECT_EQ(Shown(prop, kAdTimes), c.counterShown && c.adsShown);
        if (c.left) {
            // TextAt reads hidden texts too, which is how the "0" under the hidden button can be
            // checked.
            EXPECT_EQ(TextAt(prop, kAdTimes), c.left);
        }
        // Closed directly rather than by a press, so that the energy offer opens with no other
        // dialog over it.
        UIMgr::Peek()->uiBase->Dispose();

        base_const::Instance().AdGetEnergyTimePerDay = c.limit;
        DB::Track().SetAdForEnergy(c.used);
        // Energy needs an advert amount here; without one its button would be hidden whatever the
        // limit.
        ads_const::Instance().PropWatchAdsData = {{1, 1}, {3, 1}};
        SceneObject& energy = OpenEnergyOffer();
        EXPECT_EQ(Shown(energy, kAds), c.adsShown);
        EXPECT_EQ(Shown(energy, kAdTimes), c.counterShown && c.adsShown);
        if (c.left) {
            EXPECT_EQ(TextAt(energy, kAdTimes), c.left);
        }
        UIMgr::Peek()->uiBase->Dispose();
        Step();
    }
}

// Opens the offer through the game's service, as an opener does, and checks the answer that
// reaches the callback along with the purse and the points.
TEST_F(OffersTest, EnergyGoldBuysPointsOrJustClosesWithTooLittleMoney) {
    struct Case {
        std::int32_t money, energy, moneyAfter, energyAfter;
        bool obtained;
    };
    // In the last case 250 - 100 leaves 150 gold and 6 + 5 gives 11 points, past the recovery
    // limit of 5.
    const Case cases[] = {
        {50, 0, 50, 0, false},
        {100, 0, 0, 5, true},
        {250, 6, 150, 11, true},  // above the limit it still adds up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        DB::Bag().SetMoney(c.money);
        DB::Bag().SetEnergy(c.energy);
        // Empty until the callback runs, so an opener that was never told differs from one told
        // false.
        std::optional<bool> heard;
        GameScope::Of(context).Services().openEnergyOffer([&](bool obtained) { heard = obtained; });
        Settle();
        UIInfo info;
        // The service call leaves no dialog at hand here, so it is looked up among the open ones.
        ASSERT_TRUE(UIMgr::TryGet<EnergyNotEnoughDialog>(info));
        SceneObject& dialog = info.uiBase->sceneObject();
        EXPECT_EQ(TextAt(dialog, kGold + std::string("/goldPriceTex")), "100");
        EXPECT_EQ(TextAt(dialog, kGoldGet), "x5");
        Click(dialog, kGold);
        Settle();
        EXPECT_FALSE(IsOpen<EnergyNotEnoughDialog>());
        EXPECT_EQ(DB::Bag().Money(), c.moneyAfter);
        EXPECT_EQ(DB::Bag().Energy(), c.energyAfter);
        EXPECT_EQ(heard, std::optional<bool>(c.obtained));
    }
}

TEST_F(OffersTest, NoEnergyAdvertAmountCountsAsNoneAndHidesTheAdvertButton) {
    ads_const::Instance().PropWatchAdsData = {{3, 1}};  // as shipped: no entry for energy
    DB::Bag().SetEnergy(0);
    auto* dialog = EnergyNotEnoughDialog::Create();
    ASSERT_NE(dialog, nullptr);
    Settle();
    EXPECT_EQ(dialog->WatchAdsGetNumber, 0);
    EXPECT_FALSE(Shown(dialog->sceneObject(), kAds));
    EXPECT_TRUE(Shown(dialog->sceneObject(), kGold));
    // The gold button left alone stands in the middle.
    auto* gold = dialog->sceneObject().Find(kGold)->GetComponent<platform::ui::RectTransform>();
    // 540 is half the fixture's screen width of 1080.
    EXPECT_NEAR(gold->ScreenRect().center().x, 540.0f, 1.0f);
}

TEST_F(OffersTest, TheEnergyOfferShowsTheWaitOnlyBelowTheLimit) {
    // One value below the limit of 5 and the limit itself, where the wait must already be gone.
    for (const std::int32_t energy : {2, 5}) {
        SCOPED_TRACE(energy);
        DB::Bag().SetEnergy(energy);
        DB::Bag().SetEnergyAutoRecoveryTime("");
        auto* dialog = EnergyNotEnoughDialog::Create();
        ASSERT_NE(dialog, nullptr);
        Settle();
        const bool below = energy < 5;
        EXPECT_EQ(Shown(dialog->sceneObject(), "Root/Body/_timeLeftRoot"), below);
        EXPECT_EQ(Shown(dialog->sceneObject(), "Root/Body/_description"), below);
        const float height = dialog->_background->GetComponent<platform::ui::RectTransform>()->sizeDelta().y;
        // The panel has a different height when the wait and its description are left out.
        EXPECT_EQ(height, below ? 1040.0f : EnergyNotEnoughDialog::kFullPanelHeight);
        if (below) {
            // The countdown of the next point, started when the offer first showed it.
            const std::string time = TextAt(dialog->sceneObject(), "Root/Body/_timeLeftRoot/timeValueTex");
            // Only the form, two digits on each side of a colon, is checked: the clock has already
            // run during Settle, so the exact time is not fixed.
            EXPECT_EQ(time.size(), 5u) << time;
            EXPECT_EQ(time[2], ':') << time;
        }
        dialog->Dispose();
        Step();
    }
}

TEST_F(OffersTest, TheOfferHidesTheBannerWhileOpenAndAsksForItAgainWhenItCloses) {
    // Level 10 is past the banner's unlock level of 3, so the level does not keep the banner from
    // being asked for.
    DB::User().SetMaxLv(10);
    ads_const::Instance().BannerUnlockLevel = 3;
    AdManager::Instance().ShowBanner();
    SceneObject& dialog = OpenPropOffer();
    EXPECT_FALSE(AdManager::Instance().IsFlagBannerShow());
    Click(dialog, kClose);
    Settle();
    EXPECT_TRUE(AdManager::Instance().IsFlagBannerShow());
}

// The opener of the energy offer (the pause dialog's restart) goes on when energy was obtained, but not
// once the level it was opened over has been won meanwhile.
TEST_F(OffersTest, AnEnergyOfferClosingAfterAWinDoesNotCallItsOpenerBack) {
    UseStoredGameRecords(context);
    GameScope& scope = GameScope::Of(context);
    DB::User().SetMaxLv(5);
    // InitGame and ResetGame return an optional that is empty on success.
    ASSERT_FALSE(scope.Game().InitGame(5, true, false).has_value());
    DB::Bag().SetMoney(500);
    DB::Bag().SetEnergy(0);

    // A list rather than a flag, so that both a missing call and a repeated one show up.
    std::vector<bool> heard;
    scope.Services().openEnergyOffer([&](bool obtained) { heard.push_back(obtained); });
    Settle();
    // The level is won while the offer is still open over it.
    scope.Game().Win();
    ASSERT_EQ(scope.Game().Status(), OperatingStatus::Win);
    UIInfo info;
    ASSERT_TRUE(UIMgr::TryGet<EnergyNotEnoughDialog>(info));
    Click(info.uiBase->sceneObject(), kGold);
    Settle();
    EXPECT_EQ(DB::Bag().Energy(), 5);  // the purchase itself stands
    EXPECT_TRUE(heard.empty());

    // While the level is still being played, the opener hears of it.
    ASSERT_FALSE(scope.Game().ResetGame(false).has_value());
    scope.Services().openEnergyOffer([&](bool obtained) { heard.push_back(obtained); });
    Settle();
    ASSERT_TRUE(UIMgr::TryGet<EnergyNotEnoughDialog>(info));
    Click(info.uiBase->sceneObject(), kClose);
    Settle();
    // Closing without buying reports false. The single entry also shows that the first opener was
    // not called late.
    EXPECT_EQ(heard, std::vector<bool>{false});
}

}  // namespace
}  // namespace quillo::test
