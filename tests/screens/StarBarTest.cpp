// The star bar: its layout and fill as tables (with the thresholds that used to divide by zero or read
// past the end), the fill on two shipped levels as pieces are laid, and the star explanation that the
// game opens once per run of the process.

#include <cmath>
#include <optional>

#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

TEST(StarBarLayoutTable, PointCountAndSecondMark) {
    const struct {
        std::vector<std::int32_t> rating;
        std::int32_t pointCount;
        std::optional<float> star2;
    } cases[] = {
        {{10, 6, 4}, 6, 215.0f / 6.0f * 4.0f},
        {{5, 5, 5}, 0, 0.0f},    // first and last equal: no width, the mark at the start
        {{3}, 0, std::nullopt},  // no second threshold: the mark stays where the template puts it
        {{}, 0, std::nullopt},
        {{7, 6}, 1, 215.0f},
    };
    for (const auto& c : cases) {
        const StarBarLayout layout = StarBarLayout::For(c.rating, StarView::kDefaultLength);
        EXPECT_EQ(layout.pointCount, c.pointCount) << testing::PrintToString(c.rating);
        ASSERT_EQ(layout.star2Offset.has_value(), c.star2.has_value()) << testing::PrintToString(c.rating);
        if (c.star2) {
            EXPECT_NEAR(*layout.star2Offset, *c.star2, 1e-3f);
        }
    }
}

TEST(StarBarFillTable, FullWhileEveryStarIsInReachThenEmptying) {
    const struct {
        std::vector<std::int32_t> rating;
        std::int32_t used, trackNumber;
        float fill;
    } cases[] = {
        {{10, 6, 4}, 4, 6, 1.0f},
        {{10, 6, 4}, 5, 5, 5.0f / 6.0f},
        {{10, 6, 4}, 10, 0, 0.0f},
        {{10, 6, 4}, -1, 11, 1.0f},  // a removed map piece raised the budget above RailNum
        {{12, 6, 4}, 5, 10, 1.0f},   // more budget left than the bar is wide: held at full
        {{5, 5, 5}, 5, 0, 1.0f},     // no width: full up to the last threshold...
        {{5, 5, 5}, 6, 0, 0.0f},     // ...empty beyond it, without dividing by zero
        {{3}, 3, 2, 1.0f},
        {{3}, 4, 1, 0.0f},
        {{}, 7, 0, 1.0f},  // no thresholds: nothing to lose
    };
    for (const auto& c : cases) {
        const float fill = StarBarFill(c.rating, c.used, c.trackNumber);
        EXPECT_NEAR(fill, c.fill, 1e-5f) << testing::PrintToString(c.rating) << " used " << c.used;
        EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f && !std::isnan(fill));
    }
}

class StarBarOnScreen : public ScreenFixture {
protected:
    StarView& bar() { return *Hud("_starView").GetComponent<StarView>(); }
    // Lays pieces with the board's command until `used` ordinary pieces are in use.
    void UseUpTo(std::int32_t used) {
        Level& level = *game().Level();
        const Vec2i size = level.MapSize();
        for (int y = 0; y < size.y && level.UsedTrackNumber() < used; ++y)
            for (int x = 0; x < size.x && level.UsedTrackNumber() < used; ++x)
                if (!level.GetNodeByIndex({x, y}))
                    game().Execute(BoardCommand::Lay({x, y}, TrackType::VerticalTrack));
        ASSERT_EQ(level.UsedTrackNumber(), used);
    }
};

// Fixed levels 23 ([8, 7, 6], budget 8) and 30 ([10, 9, 8], budget 10): full at the last threshold,
// half one piece later, empty with the budget spent.
TEST_F(StarBarOnScreen, FillAtTheBoundariesOfShippedLevels) {
    const struct {
        std::int32_t level, used;
        float fill;
    } cases[] = {{23, 6, 1.0f}, {23, 7, 0.5f}, {23, 8, 0.0f}, {30, 8, 1.0f}, {30, 9, 0.5f}, {30, 10, 0.0f}};
    Seed(30, 5);
    for (const auto& c : cases) {
        Won(c.level);
        Open(c.level, 1);
        ASSERT_EQ(game().Level()->StarRating().back(), c.level == 23 ? 6 : 8);
        UseUpTo(c.used);
        EXPECT_FLOAT_EQ(bar().fill(), c.fill) << "level " << c.level << " used " << c.used;
    }
}

TEST_F(StarBarOnScreen, TheSecondMarkSitsWhereTheSecondStarIsLost) {
    Seed(23, 5);
    Won(23);
    Open(23);
    // [8, 7, 6] on a bar of 600: the second mark half-way along.
    auto x = [&](const char* star) {
        return Hud(star).GetComponent<platform::ui::RectTransform>()->anchoredPosition().x;
    };
    EXPECT_NEAR(x("_starView/_star2") - x("_starView/_star1"), 300.0f, 0.5f);
}

TEST_F(StarBarOnScreen, TheExplanationOpensOnceAfterTheTutorialOfItsLevel) {
    Seed(2, 5);
    Open(2);
    ASSERT_TRUE(tutorial().HasGuidance());
    EXPECT_EQ(Top<StarDiscriptionBox>(), nullptr);  // not over the tutorial
    Drag({{0, 1}, {1, 1}, {2, 1}});
    ASSERT_FALSE(tutorial().HasGuidance());
    StarDiscriptionBox* box = Top<StarDiscriptionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(UIMgr::Count(), 1);
    Click(*box->sceneObject().Find("Root/Body/closeButton"));
    RunFor(0.5);
    EXPECT_EQ(UIMgr::Count(), 0);
    // Played again in this run: no second time.
    ASSERT_FALSE(game().ResetGame(false).has_value());
    Step(2);
    EXPECT_EQ(Top<StarDiscriptionBox>(), nullptr);
}

TEST_F(StarBarOnScreen, WithoutATutorialItOpensOnLoadOncePerRunAndTheBarOpensItAnyTime) {
    Seed(2, 5);
    Won(2);
    Open(2);
    ASSERT_NE(Top<StarDiscriptionBox>(), nullptr);
    Top<StarDiscriptionBox>()->Dispose();
    Step();
    ASSERT_FALSE(game().ResetGame(false).has_value());
    Step(2);
    EXPECT_EQ(Top<StarDiscriptionBox>(), nullptr);
    Click("_starView");
    EXPECT_NE(Top<StarDiscriptionBox>(), nullptr);
}

TEST_F(StarBarOnScreen, TheBarDoesNotExplainDuringATutorial) {
    Open(1);
    Click("_starView");
    EXPECT_EQ(Top<StarDiscriptionBox>(), nullptr);
}

}  // namespace
}  // namespace quillo::test
