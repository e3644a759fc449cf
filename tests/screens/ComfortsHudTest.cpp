// The HUD's comforts: the undo button and its keys before the run, the run-speed toggle in its place
// during the run (stored as a setting), and the pieces in use against the par on every shipped level.

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/Settings.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/Resources.h"
#include "screens/ScreenFixture.h"

namespace quillo::test {
namespace {

class ComfortsHud : public ScreenFixture {
protected:
    // The pieces of the board and the budget, as a player would compare them.
    std::string Board() {
        const Level& level = *game().Level();
        std::string text = "budget " + std::to_string(level.TrackNumber()) + ":";
        for (const auto& node : level.Nodes())
            if (const auto* piece = dynamic_cast<const NodeTrack*>(node.get()))
                text += " " + std::to_string(piece->Index.x) + "," + std::to_string(piece->Index.y) + "=" +
                        std::to_string(static_cast<int>(piece->TrackType));
        return text;
    }
};

TEST_F(ComfortsHud, TheUndoButtonAndItsKeysTakeBackOneDragEach) {
    Seed(5, 2);
    Won(5);
    Open(5);
    const std::string empty = Board();
    const std::string par = TextOf("_parText");
    Drag({{0, 0}, {1, 0}});
    const std::string oneDrag = Board();
    Drag({{3, 3}, {3, 4}});
    ASSERT_NE(Board(), oneDrag);
    EXPECT_NE(TextOf("_parText"), par);

    Click("_undoButton");
    EXPECT_EQ(Board(), oneDrag);
    EXPECT_TRUE(PressGameKey(GameKey::Undo));
    EXPECT_EQ(Board(), empty);
    EXPECT_EQ(TextOf("_parText"), par);
}

TEST_F(ComfortsHud, TheSpeedToggleTakesTheUndoButtonsPlaceOnceTheRunStarts) {
    Seed(5, 2);
    Won(5);
    Open(5);
    EXPECT_TRUE(Visible("_undoButton"));
    EXPECT_FALSE(Visible("_speedButton"));
    PressGameKey(GameKey::Speed);  // not shown yet: nothing happens
    EXPECT_EQ(Settings::RunSpeed(), 1);

    PressGameKey(GameKey::Space);
    EXPECT_FALSE(Visible("_undoButton"));
    ASSERT_TRUE(Visible("_speedButton"));
    EXPECT_EQ(TextOf("_speedButton/Face/Label"), "1\xC3\x97");
    const char* labels[] = {"2\xC3\x97", "4\xC3\x97", "1\xC3\x97"};
    const std::int32_t speeds[] = {2, 4, 1};
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            PressGameKey(GameKey::Speed);
        } else {
            Click("_speedButton");
        }
        EXPECT_EQ(Settings::RunSpeed(), speeds[i]);
        EXPECT_EQ(TextOf("_speedButton/Face/Label"), labels[i]);
    }
    EXPECT_EQ(PlayerPrefsOperator::GetInt(Settings::kRunSpeedKey), 1);

    // The next level starts with undo again, and the speed chosen stays.
    Settings::SetRunSpeed(4);
    Open(5);
    EXPECT_TRUE(Visible("_undoButton"));
    EXPECT_FALSE(Visible("_speedButton"));
    EXPECT_EQ(TextOf("_speedButton/Face/Label"), "4\xC3\x97");
}

TEST(RunSpeedSetting, StoredValuesTheGameDoesNotKnowReadAsOne) {
    GameContext context(platform::Runtime::CreateHeadless({}));
    PlayerPrefsOperator::UseStore(platform::PrefsStore::OpenInMemory());
    EXPECT_EQ(Settings::RunSpeed(), 1);
    EXPECT_FALSE(PlayerPrefsOperator::Store().HasKey(Settings::kRunSpeedKey));
    for (const std::int32_t stored : {0, 3, -4, 8, 1000}) {
        PlayerPrefsOperator::Set(Settings::kRunSpeedKey, stored);
        EXPECT_EQ(Settings::RunSpeed(), 1) << stored;
    }
    PlayerPrefsOperator::SetString(Settings::kRunSpeedKey, "fast");
    EXPECT_EQ(Settings::RunSpeed(), 1);
    EXPECT_TRUE(Settings::ColourMarks());
    Settings::SetColourMarks(false);
    EXPECT_FALSE(Settings::ColourMarks());
}

TEST(ParTextTable, PiecesInUseAgainstTheThreeStarThreshold) {
    const struct {
        std::int32_t used;
        std::vector<std::int32_t> rating;
        const char* text;
    } cases[] = {
        {4, {10, 6, 3}, "4 / par 3"},
        {0, {5, 5, 3}, "0 / par 3"},
        {-1, {5, 4, 3}, "-1 / par 3"},  // a removed map piece gave the budget more than RailNum
        {2, {5, 4}, "2"},               // no three-star threshold: no par
        {2, {}, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameView::ParText(c.used, c.rating), c.text) << testing::PrintToString(c.rating);
}

TEST_F(ComfortsHud, ParOnEveryShippedConfigurationIsItsThreeStarThreshold) {
    const auto& rows = ConfigManager::cfgLevelData();
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(SceneMgr::LoadScene3D(kGameScene));
    for (const cfgLevelData& config : rows) {
        SCOPED_TRACE(std::to_string(config.Id) + " " + config.LevelShape);
        ASSERT_GE(config.StarRating.size(), 3u);
        const std::string path = ReadLevelData::LevelMapPath(config.LevelShape);
        const std::optional<std::string> text = ReadLevelData::LoadText(runtime().resources(), path);
        ASSERT_TRUE(text);
        LoadResult<MapInfo> map = ReadLevelData::ParseLevelMap(*text, path);
        ASSERT_TRUE(map) << map.error();
        SceneInfo scene;
        scene.MapX = map.value().MapX + 6;
        scene.MapY = map.value().MapY + 6;
        scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
        ASSERT_FALSE(game().InitGameWithMap(config, map.value(), scene, true, false));
        EXPECT_EQ(TextOf("_parText"), "0 / par " + std::to_string(config.StarRating[2]));
    }
}

}  // namespace
}  // namespace quillo::test
