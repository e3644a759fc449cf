// The tool buttons on the game screen: the prop tool with and without supply, its visibility by the
// absolute level, the tutorial's glow and gate, and the level label.

#include "gameplay/core/NodeBase.h"
#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

class ToolButtons : public ScreenFixture {
protected:
    // Lays n pieces in empty cells with the board's own command, as a drag step would.
    void LayPieces(int n) {
        Level& level = *game().Level();
        const Vec2i size = level.MapSize();
        for (int y = 0; y < size.y && n > 0; ++y)
            for (int x = 0; x < size.x && n > 0; ++x)
                if (!level.GetNodeByIndex({x, y}) &&
                    game().Execute(BoardCommand::Lay({x, y}, TrackType::VerticalTrack)).Changes())
                    --n;
        ASSERT_EQ(n, 0) << "the board has too few empty cells";
    }
    const char* kProp = "_propTrackButton";
};

TEST_F(ToolButtons, WithoutPropsThePropToolOffersMoreAndKeepsTheMode) {
    Seed(5, 3);
    Won(5);
    Open(5);
    ASSERT_TRUE(Visible(kProp));
    EXPECT_TRUE(Visible("_propTrackButton/Add"));
    EXPECT_FALSE(Visible("_propTrackButton/Number"));
    Click("_propTrackButton/Button");
    EXPECT_EQ(Count("prop offer 3"), 1);
    EXPECT_EQ(Top<TipDialog>(), nullptr);
    // No price entry: the offer cannot be made and the tip says so.
    propOfferAnswer = false;
    Click("_propTrackButton/Button");
    TipDialog* tip = Top<TipDialog>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentTex->text(), "Tip1");
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
}

TEST_F(ToolButtons, ThePropCountFollowsTheBagWhenPropsAreBought) {
    Seed(5, 3);
    Won(5);
    Open(5);
    ASSERT_TRUE(Visible("_propTrackButton/Add"));
    // A purchase in an offer changes the bag, which tells the button with the place of the change.
    DB::Bag().Modify(PropID::Track, 3, true, "Gold");
    EXPECT_TRUE(Visible("_propTrackButton/Number"));
    EXPECT_EQ(TextOf("_propTrackButton/Number"), "3");
    EXPECT_FALSE(Visible("_propTrackButton/Add"));
    // Once the screen is gone the button hears nothing more.
    SceneMgr::LoadScene(kMainScene);
    Step(20);
    DB::Bag().Modify(PropID::Track, 1, true, "Gold");
    EXPECT_EQ(DB::Bag().TrackNumber(), 4);
}

TEST_F(ToolButtons, LayingThePropsUpSwitchesBackToLayingAndShowsTheBuyMoreMark) {
    Seed(5, 3, 0, 2);
    Won(5);
    Open(5);
    EXPECT_EQ(TextOf("_propTrackButton/Number"), "2");
    Click("_propTrackButton/Button");
    ASSERT_EQ(game().Status(), OperatingStatus::UsingProp);
    EXPECT_TRUE(Visible("_propTrackButton/Selected"));
    EXPECT_FALSE(Visible("_trackCreateButton/Selected"));
    const std::int32_t budget = game().Level()->TrackNumber();
    LayPieces(3);  // two from the supply, then the tool goes back to the budget
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    EXPECT_EQ(game().Level()->PropTrackUsing(), 2);
    EXPECT_EQ(game().Level()->TrackNumber(), budget - 1);
    EXPECT_TRUE(Visible("_propTrackButton/Add"));
    EXPECT_TRUE(Visible("_trackCreateButton/Selected"));
    EXPECT_EQ(TextOf("_trackCreateButton/Number"), std::to_string(budget - 1));
}

TEST_F(ToolButtons, ThePropToolIsThereFromItsLevelCountingEndlessLevelsAfterTheFixedOnes) {
    const auto fixed = static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size());
    const struct {
        std::int32_t curLv;
        bool isFixed;
        std::int32_t absolute;
    } cases[] = {{4, true, 4}, {5, true, 5}, {1, false, fixed + 1}, {4, false, fixed + 4}};
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteLevel(c.curLv, c.isFixed, fixed), c.absolute);

    Seed(fixed + 1, 3);
    ASSERT_FALSE(OpenGameScreen(scope(), {1, false}).has_value());
    Step(20);
    EXPECT_TRUE(Visible(kProp));  // endless level 1 is far beyond the prop level
    EXPECT_EQ(TextOf("_levelInfo"), "1-1");
    ASSERT_FALSE(game().InitGame(15, false, false).has_value());
    EXPECT_EQ(TextOf("_levelInfo"), "2-15");
    ASSERT_FALSE(game().InitGame(4, true, false).has_value());
    EXPECT_FALSE(Visible(kProp));
}

TEST_F(ToolButtons, TheTutorialLightsTheToolItNamesAndLetsOnlyThatOneThrough) {
    ConfigManager::cfgGuildShow() = {{5, 1, 1, 1, "0,0|1,0", ""}};  // the delete tool, then a slide
    Seed(5, 3, 0, 2);
    Open(5);
    ASSERT_TRUE(tutorial().IsInPropGuidance());
    EXPECT_TRUE(Hud("_deletedTrackButton").GetComponent<DeletedTrackButton>()->highlighted());
    EXPECT_FALSE(Hud("_trackCreateButton").GetComponent<TrackCreateButton>()->highlighted());
    EXPECT_FALSE(Hud(kProp).GetComponent<PropTrackButton>()->highlighted());
    auto* hand = CurrentGameView()->sceneObject().GetComponent<GameGudiance>();
    EXPECT_FALSE(hand->handShown());  // the tool comes first

    Click("_propTrackButton/Button");
    EXPECT_EQ(game().Status(), OperatingStatus::Laying);
    Click("_deletedTrackButton/Button");
    EXPECT_EQ(game().Status(), OperatingStatus::Delete);
    EXPECT_FALSE(Hud("_deletedTrackButton").GetComponent<DeletedTrackButton>()->highlighted());
    EXPECT_TRUE(hand->handShown());
    EXPECT_EQ(hand->handCell(), Vec2i(0, 0));
}

TEST_F(ToolButtons, ExactlyOneSelectedMarkWhilePlayingAndNoneAfterAWin) {
    Seed(5, 3, 0, 2);
    Won(5);
    Open(5);
    const char* marks[] = {"_trackCreateButton/Selected", "_propTrackButton/Selected",
                           "_deletedTrackButton/Selected"};
    const char* buttons[] = {"_trackCreateButton/Button", "_propTrackButton/Button",
                             "_deletedTrackButton/Button"};
    for (int pressed = 2; pressed >= 0; --pressed) {
        Click(buttons[pressed]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(marks[i]), i == pressed) << marks[i];
    }
    game().Win();
    for (const char* mark : marks)
        EXPECT_FALSE(Visible(mark)) << mark;
}

}  // namespace
}  // namespace quillo::test
