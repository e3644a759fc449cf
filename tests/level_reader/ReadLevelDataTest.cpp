// Reading level maps and scenery files: what a sound file builds, and the clear error every broken file
// gives instead of a board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "support/ContextFixture.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// A missing fixture is recorded as a failure without stopping the test, because the fatal gtest
// macros can't be used in a function that returns a value. The caller then gets an empty text,
// which no parser here accepts.
std::string Fixture(const std::string& name) {
    auto text = platform::fs::ReadText(std::string(QUILLO_TEST_DATA) + "/levels/" + name);
    if (!text) ADD_FAILURE() << "missing fixture " << name;
    return text.value_or("");
}

// Gives each reader test a level configuration whose map file is a fixture copied into the test's
// assets, so that the reader finds it by its usual path. The numbers set in it turn up again in
// the assertions: Id as the level index and RailNum as the level's track number.
class LevelReader : public test::ContextFixture {
protected:
    // Installs a fixture as the built-in level map "Test/<shape>".
    cfgLevelData InstallMap(const std::string& fixture, const std::string& shape = "Test/Map") {
        // The shape is the path below Config/LevelShaper without the extension. Error messages
        // name the file in that same form.
        WriteAsset("Config/LevelShaper/" + shape + ".json", Fixture(fixture));
        cfgLevelData config;
        config.Id = 42;
        config.LevelShape = shape;
        config.RailNum = 6;
        config.StarRating = {6, 4, 3};
        return config;
    }
};

TEST_F(LevelReader, NumbersCarsByAscendingIndexAndBuildsStonesBeforePieces) {
    const cfgLevelData config = InstallMap("good.json");
    MapInfo map;
    std::int32_t index = 0;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    // The nodes come back as the result, while map, index and trains are filled through
    // references. They are meaningful only if the result holds a value.
    auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(), config,
                                                      map, index, trains);
    ASSERT_TRUE(nodes) << nodes.error();
    EXPECT_EQ(index, 42);
    EXPECT_EQ(map.MapX, 5);
    EXPECT_EQ(map.MapY, 5);
    EXPECT_EQ((Vec2i{map.ExitX, map.ExitY}), (Vec2i{2, 4}));

    // Listed with Index 7, 2, 5: the car with Index 2 runs first.
    ASSERT_EQ(trains.size(), 3u);
    EXPECT_EQ(trains[0]->Index, (Vec2i{0, 2}));
    EXPECT_EQ(trains[0]->Direction, Direction::Right);
    EXPECT_EQ(trains[1]->Index, (Vec2i{4, 2}));
    EXPECT_EQ(trains[1]->Direction, Direction::Left);
    EXPECT_EQ(trains[2]->Index, (Vec2i{2, 0}));
    EXPECT_EQ(trains[2]->Direction, Direction::Up);
    for (std::int32_t i = 0; i < 3; ++i) {
        // Number is the car's place in the running order, counted from 0. It is not the Index in
        // the file, which may have gaps: 2, 5, 7 become 0, 1, 2.
        EXPECT_EQ(trains[i]->Number, i);
        EXPECT_EQ(trains[i]->TrainBoxState, TrainBoxState::None);
    }
    // The record's cars are sorted too.
    EXPECT_EQ(map.TrainsInMap[0].Index, 2);
    EXPECT_EQ(map.TrainsInMap[2].Index, 7);

    // One stone and nine track pieces. The cars aren't counted here, as they are handed over in
    // their own list.
    ASSERT_EQ(nodes->size(), 10u);
    auto* stone = dynamic_cast<NodeObstacle*>(nodes.value()[0].get());
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Index, (Vec2i{1, 1}));
    std::vector<Vec2i> order;
    // Starts at 1 to skip the stone. The cast gives null for anything but a track piece, so a
    // second stone further on would fail here.
    for (size_t i = 1; i < nodes->size(); ++i) {
        auto* piece = dynamic_cast<NodeTrack*>(nodes.value()[i].get());
        ASSERT_NE(piece, nullptr) << i;
        order.push_back(piece->Index);
    }
    EXPECT_EQ(order,
              (std::vector<Vec2i>{{2, 0}, {0, 2}, {4, 2}, {2, 4}, {0, 4}, {4, 4}, {3, 3}, {1, 3}, {3, 1}}));
}

TEST_F(LevelReader, CopiesEveryPieceFieldAndFixesColouredPieces) {
    const cfgLevelData config = InstallMap("good.json");
    MapInfo map;
    std::int32_t index = 0;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(), config,
                                                      map, index, trains);
    ASSERT_TRUE(nodes) << nodes.error();
    // The position counts the stone at 0, so pieces run from 1 to 9: piece(5) is the one at (0, 4)
    // and piece(7) the one at (3, 3). For 0 the cast gives null.
    const auto piece = [&](size_t i) { return dynamic_cast<NodeTrack*>(nodes.value()[i].get()); };

    // A tunnel of colour 1, mouth Down.
    EXPECT_EQ(piece(5)->FunctionType, TrackFunctionType::Tunnel);
    EXPECT_EQ(piece(5)->TunnelDirection, Direction::Down);
    // The names are one ahead of the numbers in the file: colour 1 is Color_2 and colour 2 is
    // Color_3. Having one of these colours is what makes the piece fixed.
    EXPECT_EQ(piece(5)->TrackColor, TrackColor::Color_2);
    EXPECT_TRUE(piece(5)->IsFixed);
    // TrackType 7 with colour NotFixed: an L_R_U_2 the player may change.
    EXPECT_EQ(piece(7)->TrackType, TrackType::L_R_U_2);
    // The exits are derived from the track type when the node is built. The vector comparison also
    // pins their order.
    EXPECT_EQ(piece(7)->Exits, (std::vector<Direction>{Direction::Up, Direction::Left, Direction::Right}));
    EXPECT_FALSE(piece(7)->IsFixed);
    EXPECT_EQ(piece(7)->TrackColor, TrackColor::NotFixed);
    // A closed railing and a button, both of colour 2.
    EXPECT_EQ(piece(8)->FunctionType, TrackFunctionType::Railing);
    EXPECT_FALSE(piece(8)->IsRailingOpen);
    EXPECT_EQ(piece(9)->FunctionType, TrackFunctionType::Button);
    EXPECT_EQ(piece(9)->TrackColor, TrackColor::Color_3);
    EXPECT_TRUE(piece(9)->IsFixed);
}

TEST_F(LevelReader, AnEmptyMapBuildsAnEmptyBoardButCannotBePlayed) {
    // Empty lists are fine for the record (the editors start from one), but the game refuses a map whose
    // exit has no piece: there would be nowhere for the engine to stand.
    auto record = ReadLevelData::ParseLevelMapRecord(Fixture("empty.json"), "empty");
    // Parsing the record checks the form of the file only, so the missing exit piece goes
    // unnoticed at this stage.
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->MapX, 4);
    EXPECT_EQ(record->MapY, 3);
    std::vector<std::unique_ptr<NodeTrain>> trains;
    EXPECT_TRUE(ReadLevelData::BuildNodes(record.value(), trains).empty());
    EXPECT_TRUE(trains.empty());

    // The same text is refused here because ParseLevelMap also applies the rules for a playable
    // board.
    auto playable = ReadLevelData::ParseLevelMap(Fixture("empty.json"), "empty");
    ASSERT_FALSE(playable);
    EXPECT_EQ(playable.error(), "empty: exit cell (0, 0) holds no track piece");
}

TEST_F(LevelReader, TheNodesSetUpABoard) {
    const cfgLevelData config = InstallMap("good.json");
    MapInfo map;
    std::int32_t index = 0;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(), config,
                                                      map, index, trains);
    auto scene = ReadLevelData::ParseScene(Fixture("scene_good.json"), "scene");
    // Checked together before anything is unwrapped, since value() below is taken from both.
    ASSERT_TRUE(nodes && scene);

    Level level;
    level.Init(config, map, scene.value(), index);
    // The cars are moved in before Setup, as the level owns them from here on. Both local lists
    // are left moved-from and aren't used again.
    level.TrainBoxs() = std::move(trains);
    level.Setup(std::move(nodes.value()));
    EXPECT_EQ(level.MapSize(), (Vec2i{5, 5}));
    EXPECT_EQ(level.Destination(), (Vec2i{2, 4}));
    EXPECT_EQ(level.TrackNumber(), 6);
    // The cells come from the fixture: the stone at (1, 1), a piece at (3, 3), and nothing at (1,
    // 0), for which the lookup returns null.
    EXPECT_NE(dynamic_cast<NodeObstacle*>(level.GetNodeByIndex({1, 1})), nullptr);
    EXPECT_NE(level.GetTrackNodeByIndex({3, 3}), nullptr);
    EXPECT_EQ(level.GetNodeByIndex({1, 0}), nullptr);
    EXPECT_EQ(level.TrainBoxs().size(), 3u);
    EXPECT_EQ(level.SceneItems().size(), 3u);
}

TEST_F(LevelReader, AMissingFileIsAnErrorNamingThePath) {
    cfgLevelData config;
    config.Id = 3;
    config.LevelShape = "Nowhere/Level";
    MapInfo map;
    // This value and the -1 below are markers: they must still be there after the failure, which
    // shows that the outputs are not touched when reading fails.
    map.MapX = 9;
    std::int32_t index = -1;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(), config,
                                                      map, index, trains);
    ASSERT_FALSE(nodes);
    // The configuration Id is part of the message, so that the faulty row can be found as well as
    // the path.
    EXPECT_EQ(nodes.error(),
              "Config/LevelShaper/Nowhere/Level: level map file is missing (level configuration 3)");
    EXPECT_EQ(map.MapX, 9);
    EXPECT_EQ(index, -1);
}

// One broken fixture and the error it must give. Both the map and the scenery suites use it, but
// the map suite compares only the start of the message and the scenery suite the whole of it.
struct BadMap {
    const char* file;
    const char* message;  // the error after "<path>: "
};

// LevelReader already derives from a gtest fixture, so only the parameter interface is added.
// TestWithParam would bring in testing::Test a second time.
class BrokenLevelMap : public LevelReader, public testing::WithParamInterface<BadMap> {};

TEST_P(BrokenLevelMap, GivesOneClearErrorAndNoBoard) {
    // Each broken file is installed under the same shape, which keeps the path in front of the
    // message the same for all of them.
    const cfgLevelData config = InstallMap(std::string("bad/") + GetParam().file);
    MapInfo map;
    map.MapX = 77;
    std::int32_t index = -1;
    std::vector<std::unique_ptr<NodeTrain>> trains;
    // A car placed beforehand shows that a failed read neither clears the caller's list nor adds
    // to it.
    trains.push_back(std::make_unique<NodeTrain>(Vec2i{0, 0}, Direction::Up, 0));
    auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(), config,
                                                      map, index, trains);
    ASSERT_FALSE(nodes);
    const std::string prefix = "Config/LevelShaper/Test/Map: ";
    // rfind with position 0 can match only at the very start, so this tests that the error begins
    // with the path.
    ASSERT_EQ(nodes.error().rfind(prefix, 0), 0u) << nodes.error();
    // Compares only as many characters as the expected message has. An entry such as "not valid
    // JSON (" thus accepts whatever detail the parser adds after it.
    EXPECT_EQ(nodes.error().substr(prefix.size(), std::string(GetParam().message).size()), GetParam().message)
        << nodes.error();
    EXPECT_EQ(map.MapX, 77);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(trains.size(), 1u);
}

// Errors in form name the place in the JSON, such as TrainsInMap[0].Position, while errors in
// layout name the cell or both entries that clash. Cells count from 0, so on a 5 x 5 board (5, 3)
// and the exit (2, 5) are just outside. A car on a stone gets the same message as a car on an
// empty cell, because what it needs is a track piece.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenLevelMap,
    testing::Values(
        BadMap{"not_json.json", "not valid JSON ("}, BadMap{"empty_file.json", "not valid JSON ("},
        BadMap{"number_too_large.json",
               "not valid JSON (number overflow parsing '1e400' at line 2, column 15)"},
        BadMap{"root_is_array.json", "the file: expected an object, got an array"},
        BadMap{"missing_exit_y.json", "missing key \"ExitY\""},
        BadMap{"map_x_is_text.json", "MapX: expected an integer, got a string"},
        BadMap{"tracks_not_a_list.json", "TracksInMap: expected an array, got an object"},
        BadMap{"piece_missing_railing_flag.json", "TracksInMap[0]: missing key \"IsRailingOpen\""},
        BadMap{"position_missing_y.json", "TrainsInMap[0].Position: missing key \"y\""},
        BadMap{"position_with_fraction.json",
               "ObstaclesInMap[0].Position.x: expected a whole number, got 1.5"},
        BadMap{"railing_flag_is_number.json",
               "TracksInMap[7].IsRailingOpen: expected true or false, got an integer"},
        BadMap{"track_type_out_of_range.json", "TracksInMap[1].TrackType: 14 is not a track shape (0-13)"},
        BadMap{"direction_out_of_range.json",
               "TrainsInMap[1].Direction: 3 is not a direction (0, 1, 2, 4 or 8)"},
        BadMap{"colour_out_of_range.json",
               "TracksInMap[8].TrackColor: 3 is not a track colour (0, 1, 2 or 999999)"},
        BadMap{"function_out_of_range.json", "TracksInMap[2].FunctionType: 5 is not a track function (0-4)"},
        BadMap{"obstacle_out_of_range.json",
               "ObstaclesInMap[0].ObstacleType: 1 is not an obstacle (only 0, a stone)"},
        BadMap{"car_facing_none.json",
               "TrainsInMap[2]: a car must face Left (1), Right (2), Up (4) or Down (8)"},
        BadMap{"board_too_large.json", "board size 100000 x 5 is outside 1..16 in each direction"},
        BadMap{"board_empty.json", "board size 5 x 0 is outside 1..16 in each direction"},
        BadMap{"board_17_wide.json", "board size 17 x 16 is outside 1..16 in each direction"},
        BadMap{"too_deep.json",
               "not valid JSON (nested deeper than 256 arrays and objects at line 1, column 257)"},
        BadMap{"piece_off_board.json", "TracksInMap[6]: piece at (5, 3) is off the 5 x 5 board"},
        BadMap{"car_off_board.json", "TrainsInMap[0]: car at (2, -1) is off the 5 x 5 board"},
        BadMap{"exit_off_board.json", "exit (2, 5) is off the 5 x 5 board"},
        BadMap{"stone_on_piece.json", "ObstaclesInMap[0] and TracksInMap[6] share cell (3, 3)"},
        BadMap{"two_pieces_in_one_cell.json", "TracksInMap[6] and TracksInMap[9] share cell (3, 3)"},
        BadMap{"two_cars_in_one_cell.json", "TrainsInMap[0] and TrainsInMap[3] share cell (2, 0)"},
        BadMap{"car_without_piece.json", "TrainsInMap[3]: car at (1, 0) stands on no track piece"},
        BadMap{"car_on_stone.json", "TrainsInMap[3]: car at (1, 1) stands on no track piece"},
        BadMap{"exit_without_piece.json", "exit cell (1, 4) holds no track piece"},
        BadMap{"tunnel_without_partner.json",
               "TracksInMap[4]: tunnel at (0, 4) has no partner of colour Color_2"},
        BadMap{"three_tunnels_of_one_colour.json", "3 tunnels of colour Color_2; tunnels come in pairs"},
        BadMap{"tunnel_mouth_not_an_exit.json",
               "TracksInMap[4]: tunnel mouth Left is not an exit of its shape"}));

// ParseLevelMap stops a bad map with one error, whereas FindMapProblems takes a record already
// read and returns every problem it finds. The test breaks a good map in three ways and expects
// all three at once.
TEST(LevelMapProblems, AreAllListedForTheDesignerTool) {
    auto parsed = ReadLevelData::ParseLevelMap(Fixture("good.json"), "m");
    ASSERT_TRUE(parsed) << parsed.error();
    MapInfo map = parsed.value();
    // Moves the exit from (2, 4) to (1, 4), a cell with no piece.
    map.ExitX = 1;                                                // exit without a piece
    // The good map has three cars, so this one becomes entry 3 and the next one entry 4. Only the
    // latter appears among the problems, as a car may stand on any piece, a tunnel included.
    map.TrainsInMap.push_back({{4, 4}, Direction::Up, 1});        // shares the tunnel's cell: fine
    map.TrainsInMap.push_back({{1, 0}, Direction::Up, 1});        // no piece
    map.ObstaclesInMap.push_back({{9, 9}, ObstacleType::Stone});  // off the board
    const auto problems = ReadLevelData::FindMapProblems(map, "m");
    // The order is that of the checks, not of the edits above: stones, then cars, then the exit,
    // although the exit was changed first.
    EXPECT_EQ(problems,
              (std::vector<std::string>{"m: ObstaclesInMap[1]: stone at (9, 9) is off the 5 x 5 board",
                                        "m: TrainsInMap[4]: car at (1, 0) stands on no track piece",
                                        "m: exit cell (1, 4) holds no track piece"}));
    // Several keys are missing from this text, but parsing reports just the first one it looks
    // for.
    auto result = ReadLevelData::ParseLevelMap(R"({"MapX": 5})", "m");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "m: missing key \"MapY\"");
}

TEST_F(LevelReader, ReadsScenery) {
    WriteAsset("Config/Scene/Test/Meadow.json", Fixture("scene_good.json"));
    auto scene =
        ReadLevelData::ReadSceneDataFromJson(GameContext::Current().Runtime().resources(), "Test/Meadow");
    ASSERT_TRUE(scene) << scene.error();
    EXPECT_EQ(scene->MapX, 12);
    EXPECT_EQ(scene->MapY, 16);
    EXPECT_EQ(scene->mapIndex, (Vec2i{6, 8}));
    ASSERT_EQ(scene->SceneObjects.size(), 3u);
    EXPECT_EQ(scene->SceneObjects[1].SceneType, SceneType::Stone_1);
    // The last cell of a 12 x 16 grid: columns end at 11 and rows at 15.
    EXPECT_EQ(scene->SceneObjects[1].Position, (Vec2i{11, 15}));
    // Values such as -0.2 have no exact binary form, so these are compared with a small tolerance.
    EXPECT_FLOAT_EQ(scene->SceneObjects[0].OffSetPosition.y, -0.2f);
    EXPECT_FLOAT_EQ(scene->SceneObjects[0].OffSetRotation.z, 45.0f);

    auto missing =
        ReadLevelData::ReadSceneDataFromJson(GameContext::Current().Runtime().resources(), "Test/None");
    ASSERT_FALSE(missing);
    // Unlike the error for a missing level map, this one has no configuration number, since the
    // reader is given only the scene's path.
    EXPECT_EQ(missing.error(), "Config/Scene/Test/None: scenery file is missing");
}

// ParseScene takes the text and a name for its messages, so no assets or context are needed and
// the plain parameter fixture will do.
class BrokenScenery : public testing::TestWithParam<BadMap> {};

TEST_P(BrokenScenery, GivesOneClearError) {
    auto scene = ReadLevelData::ParseScene(Fixture(std::string("bad/") + GetParam().file), "Config/Scene/S");
    ASSERT_FALSE(scene);
    // The full message must match here, with nothing allowed after it.
    EXPECT_EQ(scene.error(), std::string("Config/Scene/S: ") + GetParam().message);
}

// The limits differ from those of the board: 1 to 80 in each direction instead of 1 to 16.
// Positions again count from 0, so mapIndex (12, 3) is one column past the end of a grid 12 wide.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenScenery,
    testing::Values(
        BadMap{"scene_missing_map_index.json", "missing key \"mapIndex\""},
        BadMap{"scene_map_index_off_grid.json", "mapIndex (12, 3) is off the 12 x 16 scenery grid"},
        BadMap{"scene_type_out_of_range.json", "SceneObjects[1].SceneType: 4 is not a decoration (0-3)"},
        BadMap{"scene_offset_missing_z.json", "SceneObjects[0].OffSetPosition: missing key \"z\""},
        BadMap{"scene_rotation_is_text.json",
               "SceneObjects[2].OffSetRotation.y: expected a number, got a string"},
        BadMap{"scene_decoration_off_grid.json",
               "SceneObjects[0]: decoration at (-1, 0) is off the 12 x 16 scenery grid"},
        BadMap{"scene_two_in_one_cell.json", "SceneObjects[0] and SceneObjects[3] share cell (0, 0)"},
        BadMap{"scene_too_large.json", "scenery size 12 x 5000 is outside 1..80 in each direction"},
        BadMap{"scene_256.json", "scenery size 256 x 256 is outside 1..80 in each direction"}));

// The largest board and scenery grid still load.
TEST(LevelSizes, TheLargestBoardAndSceneryAreRead) {
    // Sixteen is the upper limit in both directions. The exit is in the last row, 15, and needs a
    // piece under it to pass the playable check, so the board holds exactly that one. Empty lists
    // of cars and stones are accepted.
    const std::string board = R"({"MapX": 16, "MapY": 16, "ExitX": 0, "ExitY": 15, "TrainsInMap": [],
        "ObstaclesInMap": [], "TracksInMap": [{"Position": {"x": 0, "y": 15}, "TrackType": 1,
        "FunctionType": 0, "TunnelDirection": 8, "TrackColor": 0, "IsRailingOpen": false}]})";
    const auto map = ReadLevelData::ParseLevelMap(board, "m");
    EXPECT_TRUE(map) << map.error();
    // Eighty is the largest scenery size allowed. The index (40, 40) is within the grid, and a
    // scene without decorations is valid.
    const auto scene = ReadLevelData::ParseScene(
        R"({"MapX": 80, "MapY": 80, "mapIndex": {"x": 40, "y": 40}, "SceneObjects": []})", "s");
    EXPECT_TRUE(scene) << scene.error();
}

}  // namespace
}  // namespace quillo
