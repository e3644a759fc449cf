// The HUD's comforts: the undo button and its keys before the run, the run-speed toggle in its place
// during the run (stored as a setting), and the pieces in use against the par on every shipped level.

#include <algorithm>

#include "datacenter/PlayerPrefsOperator.h"
#include "economy/Settings.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/ShareCode.h"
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

namespace quillo::test {
namespace {

// The colour marks on screen: for each mark holder on the board, how many of its marks show.
std::vector<int> ColourMarksShown(platform::SceneObject* root) {
    std::vector<int> shown;
    std::vector<platform::SceneObject*> stack{root};
    while (!stack.empty()) {
        platform::SceneObject* o = stack.back();
        stack.pop_back();
        if (!o) continue;
        if (o->name() == "ColorMark") {
            int marks = 0;
            for (std::size_t i = 0; i < o->ChildCount(); ++i)
                marks += o->Child(i)->activeInHierarchy() ? 1 : 0;
            shown.push_back(marks);
        }
        for (std::size_t i = 0; i < o->ChildCount(); ++i)
            stack.push_back(o->Child(i));
    }
    return shown;
}

TEST_F(ComfortsHud, TheColourMarkSettingHidesAndShowsTheMarksOfTheBoardInPlay) {
    Seed(31, 2);
    Won(31);
    Open(31);  // a button and the junction it switches: both carry the mark of their colour
    platform::SceneObject* tracks = game().Roots().trackRoot.Get();
    const std::vector<int> before = ColourMarksShown(tracks);
    ASSERT_GE(std::count(before.begin(), before.end(), 1), 2);

    Settings::SetColourMarks(false);
    Step();
    const std::vector<int> hidden = ColourMarksShown(tracks);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), 0), static_cast<long>(hidden.size()));
    EXPECT_EQ(PlayerPrefsOperator::GetInt(Settings::kColourMarksKey, 1), 0);

    // A board loaded with the marks off shows none; turning them on shows them again.
    Open(31);
    tracks = game().Roots().trackRoot.Get();
    const std::vector<int> reloaded = ColourMarksShown(tracks);
    EXPECT_EQ(std::count(reloaded.begin(), reloaded.end(), 0), static_cast<long>(reloaded.size()));
    Settings::SetColourMarks(true);
    Step();
    EXPECT_EQ(ColourMarksShown(tracks), before);
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

TEST_F(ComfortsHud, CopyingTheCodePutsTheLevelOnTheClipboard) {
    std::vector<std::string> copied;
    services().copyText = [&copied](const std::string& text) { copied.push_back(text); };
    Seed(5, 2);
    Won(5);
    Open(5);
    EXPECT_TRUE(PressGameKey(GameKey::CopyCode));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(TextOf("_hintText"), "Level code copied: " + copied[0]);

    // The code is the level in play: its map, budget and thresholds.
    const ShareCodeDecoding decoded = DecodeShareCode(copied[0]);
    ASSERT_TRUE(decoded.level) << decoded.error;
    const cfgLevelData& config = game().Level()->LevelData();
    EXPECT_EQ(decoded.level->railNum, config.RailNum);
    EXPECT_EQ(decoded.level->starRating, config.StarRating);
    const std::optional<std::string> file =
        ReadLevelData::LoadText(runtime().resources(), ReadLevelData::LevelMapPath(config.LevelShape));
    ASSERT_TRUE(file);
    EXPECT_EQ(LevelMapText(decoded.level->map), *file);
}

}  // namespace
}  // namespace quillo::test
