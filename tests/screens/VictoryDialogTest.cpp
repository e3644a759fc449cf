// The victory dialog on the game screen: its three layouts, the first-clear reward, the multiplied gold
// of the advert, and the ways on with their energy; the reward table's texts read on their own.

#include "economy/DB.h"
#include "offers/OfferFixture.h"
#include "offers/RewardItemBase.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenFixture.h"
#include "screens/victory/LeftRightMoveAdsCtl.h"
#include "screens/victory/LevelReward.h"
#include "screens/victory/VictoryDialog.h"
#include "screens/victory/VictoryRewardView.h"
#include "timing/DateTimeExtend.h"
#include "ui/WaitingDialog.h"
#include "util/GameRandom.h"

namespace quillo::test {
namespace {

using platform::ui::RectTransform;

TEST(LevelReward, ReadsTheTableTextsLeniently) {
    const struct {
        const char* text;
        GoldReward gold;
    } golds[] = {{"20", {20, 20}}, {"10,30", {10, 30}}, {"30,10", {10, 30}}, {" 15 , 25 ", {15, 25}},
                 {"", {0, 0}},     {"abc", {0, 0}},     {"-5", {0, 0}},      {"12x", {12, 12}}};
    for (const auto& c : golds)
        EXPECT_EQ(ParseGoldReward(c.text), c.gold) << c.text;

    const struct {
        const char* text;
        std::vector<PropReward> props;
    } props[] = {{"", {}},
                 {"3:2", {{3, 2}}},
                 {"3:2|1:2", {{3, 2}, {1, 2}}},
                 {"3|1:4", {{1, 4}}},   // an entry without a count is left out
                 {"3:0|3:-2|0:x", {}},  // and so is one that grants nothing
                 {"31:30:extra", {{31, 30}}}};
    for (const auto& c : props)
        EXPECT_EQ(ParsePropReward(c.text), c.props) << c.text;

    const std::vector<cfgLevelReward> table{{1, 0, "10,30", ""}, {2, 4, "25", "3:1"}, {3, 4, "99", ""}};
    EXPECT_EQ(FindLevelReward(table, 4)->Id, 2);   // the first row of the level
    EXPECT_EQ(FindLevelReward(table, 12)->Id, 1);  // no row: the table's first
    EXPECT_EQ(FindLevelReward({}, 4), nullptr);
}

class Victory : public ScreenFixture {
protected:
    Victory() {
        auto provider = std::make_unique<FakeAdProvider>();
        ads = provider.get();
        AdManager::Instance().SetProvider(std::move(provider));
        GameRandom::Current().Seed(7);
    }

    // Wins a fixed level as the game does; replay: the level was won before.
    VictoryDialog* Win(std::int32_t level, bool replay = false) {
        if (replay) Won(level);
        Open(level);
        game().Win();
        Step(2);
        return Top<VictoryDialog>();
    }
    // A skipped hard level whose gate the player now meets.
    void SkippedHardLevel(std::int32_t level) {
        DB::User().HardLevelList.Add(level, true);
        DB::User().SetStarNumber(200);
    }
    float Height(VictoryDialog& d) {
        return d._background->GetComponent<RectTransform>()->ScreenRect().height;
    }
    float CentreY(platform::SceneObject& o) { return CentreOf(o).y; }
    bool Shown(const platform::Ref<MButton>& b) { return b->sceneObject().activeInHierarchy(); }
    std::int32_t Money() { return DB::Bag().Money(); }
    LeftRightMoveAdsCtl& Bar(VictoryDialog& d) { return *d._clsStarAdsMultiple; }
    // Lets the pointer swing onto a segment of that multiplier.
    void SwingTo(VictoryDialog& d, std::int32_t multiple) {
        for (int i = 0; i < 600 && Bar(d).GetMultiple() != multiple; ++i)
            Step();
        ASSERT_EQ(Bar(d).GetMultiple(), multiple);
    }
    std::string Shown(VictoryDialog& d) { return d._clsReward->_rewardItem->valueTex->text(); }

    FakeAdProvider* ads = nullptr;
};

TEST_F(Victory, ThreeLayoutsByFirstClearAndHardLevel) {
    const struct {
        const char* name;
        bool replay;
        bool hard;
        float height;
        bool nextLine, next, bigHard, smallHard, reward;
    } cases[] = {
        {"first clear", false, false, 657.0f, true, false, false, false, true},
        {"first clear, hard level", false, true, 752.0f, true, false, true, false, true},
        {"replay", true, false, 389.0f, false, true, false, false, false},
        {"replay, hard level", true, true, 389.0f, true, false, false, true, false},
    };
    std::int32_t level = 6;  // a level of its own for each case
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(level, 5);
        if (c.hard) SkippedHardLevel(20);
        VictoryDialog* d = Win(level++, c.replay);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->firstClear(), !c.replay);
        EXPECT_FLOAT_EQ(Height(*d), c.height);
        EXPECT_EQ(Shown(d->nextLineButton), c.nextLine);
        EXPECT_EQ(Shown(d->nextButton), c.next);
        EXPECT_EQ(Shown(d->_hardLevelBigButton), c.bigHard);
        EXPECT_EQ(Shown(d->_hardLevelButton), c.smallHard);
        EXPECT_EQ(d->_rewardRoot->activeInHierarchy(), c.reward);
        EXPECT_EQ(Shown(d->adButton), c.reward);
        EXPECT_EQ(d->hardLevel(), c.hard ? 20 : -1);
        // The line button stands on the bottom row, wherever the panel's bottom is.
        if (c.nextLine) {
            EXPECT_FLOAT_EQ(CentreY(d->nextLineButton->sceneObject()), CentreY(*d->tfButtons));
        }
        // Nothing of the dialog lies below the panel.
        const auto panel = d->_background->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(d->tfButtons->GetComponent<RectTransform>()->ScreenRect().yMax(), panel.yMax());
        d->Dispose();
        Step(2);
    }
}

TEST_F(Victory, ASharedLevelGrantsNothingAndOffersOnlyTheReplayAndHome) {
    Seed(6, 5);
    SkippedHardLevel(20);  // a hard level the player could open now is not offered here
    Open(6);
    SharedPlay play;
    play.level = DecodeShareCode("4MNW820G310054R7HS1TJ00").level.value();
    std::vector<std::int32_t> kept;
    play.keepStars = [&kept](std::int32_t stars) { kept.push_back(stars); };
    ASSERT_FALSE(game().InitShared(play, false));
    Step(2);
    const std::int32_t money = Money();
    game().Win();
    Step(2);
    VictoryDialog* d = Top<VictoryDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->shared());
    EXPECT_FALSE(d->firstClear());
    EXPECT_FLOAT_EQ(Height(*d), 389.0f);
    EXPECT_FALSE(Shown(d->nextButton));
    EXPECT_FALSE(Shown(d->nextLineButton));
    EXPECT_FALSE(Shown(d->_hardLevelButton));
    EXPECT_FALSE(Shown(d->_hardLevelBigButton));
    EXPECT_FALSE(Shown(d->adButton));
    EXPECT_FALSE(d->_rewardRoot->activeInHierarchy());
    EXPECT_TRUE(Shown(d->_restart));
    EXPECT_TRUE(Shown(d->closeButton));
    EXPECT_EQ(d->goldNum(), 0);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(kept.size(), 1u);
    // "Next" has nothing to go to, even when pressed through the dialog's action.
    d->ClickNext();
    Step(2);
    EXPECT_EQ(Energy(), 5);
    EXPECT_TRUE(game().IsShared());
    ClickButton(d->_restart);
    RunFor(0.5);
    EXPECT_TRUE(game().IsShared());
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    EXPECT_EQ(Energy(), 5);
}

TEST_F(Victory, AFirstClearGrantsTheRowsGoldAndPropsAtOnceAndAReplayNothing) {
    Seed(5, 5, 100, 0);
    VictoryDialog* d = Win(4);  // "25" gold and one track
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Money(), 125);
    EXPECT_EQ(DB::Bag().TrackNumber(), 1);
    EXPECT_EQ(Shown(*d), "x25");
    ASSERT_EQ(d->_rewardTransform->ChildCount(), 1u);
    EXPECT_EQ(d->_rewardTransform->Child(0)->GetComponent<RewardItemBase>()->valueTex->text(), "x1");
    d->ClickReplay();
    Step(30);
    ASSERT_EQ(Top<VictoryDialog>(), nullptr);
    game().Win();
    Step(2);
    ASSERT_NE(Top<VictoryDialog>(), nullptr);
    EXPECT_FALSE(Top<VictoryDialog>()->firstClear());
    EXPECT_EQ(Money(), 125);
    EXPECT_EQ(DB::Bag().TrackNumber(), 1);
}

TEST_F(Victory, ALevelWithoutARowDrawsTheFirstRowsRange) {
    Seed(12, 5);
    VictoryDialog* d = Win(12);
    ASSERT_NE(d, nullptr);
    EXPECT_GE(d->goldNum(), 10);
    EXPECT_LE(d->goldNum(), 30);
    EXPECT_EQ(Money(), d->goldNum());
}

TEST_F(Victory, EnergyRewardsGoThroughTheEnergyRules) {
    // Level 8 gives two energy: with 4 of 5 the count reaches the limit, so the running recovery period
    // ends rather than staying behind to add a point later.
    Seed(8, 4);
    const auto ago = DateTime::FromUnixMillisLocal(DateTimeExtend::Now().UnixMillis() - 1000 * 1000);
    DB::Bag().SetEnergyAutoRecoveryTime(DateTimeExtend::ToStringFull(ago));
    ASSERT_NE(Win(8), nullptr);
    EXPECT_EQ(DB::Bag().Energy(), 6);
    EXPECT_EQ(DB::Bag().EnergyAutoRecoveryTime(), "");
}

TEST_F(Victory, TheAdvertMultipliesTheGoldUnderThePointerWithFlyingCoins) {
    Seed(5, 5);
    VictoryDialog* d = Win(5);  // 30 gold
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Bar(*d).swinging());
    SwingTo(*d, 5);
    EXPECT_EQ(d->multipleText->text(), "x 5");
    ClickButton(d->adButton);
    EXPECT_FALSE(Bar(*d).swinging());
    ASSERT_EQ(ads->shown, std::vector<std::string>{"rewarded AdGoldMulti"});
    ads->Answer("succ");
    // 120 more at once; 40 coins bring 3 each to the shown amount, the last one the exact total.
    EXPECT_EQ(Money(), 150);
    EXPECT_FALSE(Shown(d->adButton));
    EXPECT_NE(WaitingDialog::Shared(), nullptr);
    EXPECT_EQ(d->_clsReward->coinCount(), 40);
    RunFor(1.1);
    EXPECT_GT(d->_clsReward->coinsArrived(), 0);
    EXPECT_LT(d->_clsReward->coinsArrived(), 40);
    RunFor(0.4);
    EXPECT_EQ(Shown(*d), "x150");
    // Then what the next button does: the start energy, the interstitial, the next level.
    EXPECT_EQ(WaitingDialog::Shared(), nullptr);
    EXPECT_EQ(Count("interstitial home"), 1);
    RunFor(1.5);
    EXPECT_EQ(Energy(), 4);
    EXPECT_EQ(DB::User().CurLv(), 6);
    EXPECT_EQ(Top<VictoryDialog>(), nullptr);
}

TEST_F(Victory, AdvertEndings) {
    const struct {
        const char* name;
        std::int32_t level;
        std::string answer;
        bool pointerOff;  // the pointer outside every segment
        std::int32_t money;
        bool goesOn;
    } cases[] = {
        {"x1", 5, "succ", false, 30, true},
        {"pointer off the bar counts as x1", 6, "succ", true, 30, true},
        {"not finished", 7, "fail", false, 35, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(c.level, 5);
        VictoryDialog* d = Win(c.level);
        ASSERT_NE(d, nullptr);
        const platform::Ref<VictoryDialog> dialog(d);
        ASSERT_EQ(Bar(*d).GetMultiple(), 1);  // the swing starts on the first segment
        d->ClickAds();
        if (c.pointerOff) {
            auto* arrow = Bar(*d).arrowTra->GetComponent<RectTransform>();
            arrow->SetAnchoredPosition({5000.0f, arrow->anchoredPosition().y});
            ASSERT_EQ(Bar(*d).GetMultiple(), -1);
        }
        ads->Answer(c.answer);
        if (c.goesOn) {
            // One coin that adds nothing, and the amount shown stays the gold granted.
            EXPECT_EQ(d->_clsReward->coinCount(), 1);
            RunFor(1.05);
            ASSERT_TRUE(dialog.Get());
            EXPECT_EQ(Shown(*d), "x" + std::to_string(c.money));
        }
        RunFor(1.5);
        EXPECT_EQ(Money(), c.money);
        EXPECT_EQ(Count("interstitial home"), c.goesOn ? 1 : 0);
        if (!c.goesOn) {
            // The pointer stays stopped, the button stays for another try.
            ASSERT_TRUE(dialog.Get());
            EXPECT_TRUE(Shown(d->adButton));
            EXPECT_FALSE(Bar(*d).swinging());
            d->Dispose();
        }
        calls.clear();
        Step(60);
    }
}

TEST_F(Victory, TheAdvertMultipliesOnce) {
    Seed(5, 0);  // no energy: "next" after the coins opens the energy offer, and the dialog stays
    VictoryDialog* d = Win(5);
    ASSERT_NE(d, nullptr);
    SwingTo(*d, 2);
    d->ClickAds();
    d->ClickAds();  // pressed again while the advert runs
    EXPECT_EQ(ads->shown.size(), 1u);
    ads->Answer("succ");
    RunFor(1.5);
    EXPECT_EQ(Money(), 60);
    EXPECT_EQ(Count("energy offer"), 1);
    ASSERT_EQ(Top<VictoryDialog>(), d);
    EXPECT_FALSE(d->leaving());
    EXPECT_FALSE(Shown(d->adButton));
    d->ClickAds();
    EXPECT_EQ(ads->shown.size(), 1u);
    EXPECT_EQ(Money(), 60);
}

TEST_F(Victory, ALateAdvertAnswerDoesNotGoOnASecondTime) {
    Seed(5, 5);
    VictoryDialog* d = Win(5);
    ASSERT_NE(d, nullptr);
    const platform::Ref<VictoryDialog> dialog(d);
    SwingTo(*d, 3);
    d->ClickAds();
    d->ClickNext();  // the player goes on while the advert still runs
    EXPECT_TRUE(d->leaving());
    EXPECT_EQ(Energy(), 4);
    ads->Answer("succ");  // the gold is still granted
    EXPECT_EQ(Money(), 90);
    d->ClickNext();
    d->ClickHardLevel();
    d->ClickClose();
    RunFor(2.0);
    EXPECT_EQ(Count("interstitial home"), 1);
    EXPECT_EQ(Energy(), 4);
    EXPECT_EQ(DB::User().CurLv(), 6);
}

TEST_F(Victory, NextWithoutEnergyOpensTheOfferAndChangesNothing) {
    Seed(5, 0);
    VictoryDialog* d = Win(5);
    ASSERT_NE(d, nullptr);
    ClickButton(d->nextLineButton);
    EXPECT_EQ(Count("energy offer"), 1);
    EXPECT_EQ(Count("interstitial home"), 0);
    EXPECT_EQ(Top<VictoryDialog>(), d);
    EXPECT_FALSE(d->leaving());
    EXPECT_TRUE(Shown(d->adButton));
    EXPECT_EQ(DB::User().CurLv(), 5);
    EXPECT_EQ(game().Status(), OperatingStatus::Win);
}

TEST_F(Victory, TheHardLevelCostsTheStartEnergyAndLoadsInThisScreen) {
    Seed(22, 3);
    SkippedHardLevel(20);
    VictoryDialog* d = Win(22);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Shown(d->_hardLevelBigButton));
    ClickButton(d->_hardLevelBigButton);
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(DB::User().CurLv(), 20);
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    EXPECT_EQ(DB::User().HardLevelList.Count(), 0u);
    Step(30);
    EXPECT_EQ(Top<VictoryDialog>(), nullptr);
    EXPECT_NE(CurrentGameView(), nullptr);
}

TEST_F(Victory, ReplayIsFree) {
    Seed(5, 2);
    VictoryDialog* d = Win(5, true);
    ASSERT_NE(d, nullptr);
    ClickButton(d->_restart);
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    EXPECT_EQ(game().ResetTime(), 0);
    Step(30);
    EXPECT_EQ(Top<VictoryDialog>(), nullptr);
}

TEST_F(Victory, HomeLeavesTheGameControllerHoldingNothingOfTheGameScreen) {
    Seed(5, 2);
    VictoryDialog* d = Win(5);
    ASSERT_NE(d, nullptr);
    ClickButton(d->closeButton);
    RunFor(1.5);
    EXPECT_EQ(SceneMgr::GetCurSceneName(), kMainScene);
    EXPECT_EQ(game().Level(), nullptr);
    EXPECT_EQ(game().LevelView(), nullptr);
    EXPECT_EQ(game().Roots().mapRoot.Get(), nullptr);
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(Top<VictoryDialog>(), nullptr);
}

}  // namespace
}  // namespace quillo::test
