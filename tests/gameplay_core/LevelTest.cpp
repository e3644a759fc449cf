// The board: setting up, the cell map, laying and removing pieces with their counters, arrivals, stars
// and tear-down.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "BoardFixture.h"
#include "events/EventDispatcher.h"
#include "gameplay/core/ITrainMotion.h"
#include "gameplay/core/NodeSceneItem.h"
#include "gameplay/core/Routing.h"
#include "gameplay/core/StarRating.h"
#include "gameplay/core/TrackManager.h"

namespace quillo::test {
namespace {

using T = TrackType;

class LevelTest : public BoardFixture {};

// The config supplies the budget and the star thresholds, while the map record supplies the size
// and the exit. The counters must start at zero because the later tests read them as totals since
// Init.
TEST_F(LevelTest, InitSizesTheBoardAndResetsTheCounters) {
    cfgLevelData config;
    config.Id = 7;
    config.RailNum = 12;
    config.StarRating = {12, 8, 5};
    MapInfo map;
    map.MapX = 5;
    map.MapY = 4;
    map.ExitX = 2;
    map.ExitY = 3;
    SceneInfo scene;
    // The scene's width differs from the map's on purpose: MapSize must come out as 5 x 4, so the
    // scene cannot be what sizes the board.
    scene.MapX = 9;
    scene.mapIndex = {3, 2};
    level.Init(config, map, scene, 7);

    EXPECT_EQ(level.LevelDataIndex(), 7);
    EXPECT_EQ(level.TrackNumber(), 12);
    EXPECT_EQ(level.MapSize(), Vec2i(5, 4));
    EXPECT_EQ(level.Destination(), Vec2i(2, 3));
    EXPECT_EQ(level.SceneInfo(), scene);
    EXPECT_EQ(level.LevelData(), config);
    EXPECT_EQ(level.StarRating(), (std::vector<std::int32_t>{12, 8, 5}));
    EXPECT_EQ(level.TargetNumber(), 0);
    EXPECT_EQ(level.PropTrackUsing(), 0);
    EXPECT_EQ(level.UseSteps(), 0);
    EXPECT_EQ(level.AddTrackTimes(), 0);
    EXPECT_EQ(level.UsedTrackNumber(), 0);
}

TEST_F(LevelTest, InitRefusesImpossibleSizesNamingThem) {
    struct Row {
        int mapX, mapY;
        const char* named;
    };
    // In the last row each side is positive, but the product is 10,000,000,000 cells, more than a
    // 32-bit integer holds, so the error has to name both sides.
    const Row rows[] = {{-1, 4, "MapX"}, {4, -3, "MapY"}, {100000, 100000, "MapX, MapY"}};
    for (const Row& row : rows) {
        MapInfo map;
        map.MapX = row.mapX;
        map.MapY = row.mapY;
        try {
            level.Init(cfgLevelData{}, map, SceneInfo{}, 1);
            ADD_FAILURE() << row.mapX << " x " << row.mapY;
        } catch (const std::invalid_argument& error) {
            // With start position 0, rfind matches only at the beginning of the message, so this
            // is a prefix check: the text must open with the field names.
            EXPECT_EQ(std::string(error.what()).rfind(row.named, 0), 0u) << error.what();
        }
    }
}

// Validity is about bounds, not about what a cell holds: on a 5 x 4 board x runs from 0 to 4 and y
// from 0 to 3, so the empty cell (2, 2) is valid while (5, 0) and (0, 4) are one step outside.
// Lookups outside answer null, which callers cannot tell from an empty cell without
// CheckIndexValid.
TEST_F(LevelTest, CellMapAnswersOnlyForCellsOnTheBoard) {
    InitLevel(5, 4);
    Setup(Stone({0, 0}), Piece({4, 3}, T::VerticalTrack));
    struct Row {
        Vec2i cell;
        bool valid;
    };
    const Row rows[] = {{{0, 0}, true},   {{4, 3}, true},   {{5, 0}, false}, {{0, 4}, false},
                        {{-1, 0}, false}, {{0, -1}, false}, {{4, 0}, true},  {{2, 2}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.cell));
        EXPECT_EQ(level.CheckIndexValid(row.cell), row.valid);
        if (!row.valid) {
            EXPECT_EQ(level.GetNodeByIndex(row.cell), nullptr);
        }
    }
    EXPECT_NE(dynamic_cast<NodeObstacle*>(level.GetNodeByIndex({0, 0})), nullptr);
    EXPECT_EQ(level.GetTrackNodeByIndex({0, 0}), nullptr);  // a stone is not a piece
    ASSERT_NE(TrackAt({4, 3}), nullptr);
    EXPECT_EQ(TrackAt({4, 3})->TrackType, T::VerticalTrack);
    EXPECT_EQ(level.GetNodeByIndex({2, 2}), nullptr);
}

// The node list and the cell map are separate: the list keeps all three nodes in the order given,
// while the map holds one node per cell and none for (9, 9). A node can therefore be on the level
// without being reachable by its cell.
TEST_F(LevelTest, SetupKeepsEveryNodeButTheLaterOneTakesASharedCell) {
    InitLevel(4, 4);
    auto first = Piece({1, 1}, T::HorizontalTrack);
    auto second = Stone({1, 1});
    auto offBoard = Piece({9, 9}, T::HorizontalTrack);
    // The raw pointers are taken before Setup, since moving the unique_ptrs into it leaves them
    // null.
    NodeBase* firstPtr = first.get();
    NodeBase* secondPtr = second.get();
    Setup(std::move(first), std::move(second), std::move(offBoard));

    ASSERT_EQ(level.Nodes().size(), 3u);
    EXPECT_EQ(level.Nodes()[0].get(), firstPtr);
    EXPECT_EQ(level.GetNodeByIndex({1, 1}), secondPtr);
    for (const auto& node : level.Nodes())
        EXPECT_EQ(node->GetLevel(), &level);

    // Removing the hidden piece leaves the stone that covers it.
    EXPECT_TRUE(level.RemoveTrack(static_cast<NodeTrack*>(firstPtr)));
    // Removal may empty the cell only if the map points at the removed piece. Clearing it by index
    // alone would make the stone unreachable although it is still in the list.
    EXPECT_EQ(level.GetNodeByIndex({1, 1}), secondPtr);
}

TEST_F(LevelTest, SetupAttachesCarsAndBuildsDecorationsInFileOrder) {
    cfgLevelData config;
    MapInfo map;
    map.MapX = map.MapY = 3;
    SceneInfo scene;
    // The second decoration lies at (5, 5), outside the 3 x 3 board, and is still built: scene
    // items are not checked against the board's bounds.
    scene.SceneObjects = {{{0, 1}, SceneType::Water, {0.1f, 0.2f, 0.0f}, {0.0f, 90.0f, 0.0f}},
                          {{5, 5}, SceneType::Tree_2, {}, {}}};
    level.Init(config, map, scene, 1);
    // Cars are put in before Setup, because it is Setup that gives them their level. This one
    // shares its cell with the piece below to show that it does not take the place in the cell
    // map.
    level.TrainBoxs().push_back(std::make_unique<NodeTrain>(Vec2i{0, 0}, Direction::Up, 0));
    Setup(Piece({0, 0}, T::VerticalTrack));

    EXPECT_EQ(level.TrainBoxs()[0]->GetLevel(), &level);
    EXPECT_EQ(level.GetNodeByIndex({0, 0}), level.Nodes()[0].get());  // cars stay out of the cell map
    ASSERT_EQ(level.SceneItems().size(), 2u);
    const auto* water = dynamic_cast<const NodeSceneItem*>(level.SceneItems()[0].get());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Index, Vec2i(0, 1));
    EXPECT_EQ(water->SceneType, SceneType::Water);
    EXPECT_EQ(water->OffsetPosition, Vec3(0.1f, 0.2f, 0.0f));
    EXPECT_EQ(water->OffsetRotation, Vec3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(dynamic_cast<const NodeSceneItem*>(level.SceneItems()[1].get())->SceneType, SceneType::Tree_2);

    // A second Setup replaces the decorations rather than adding to them.
    Setup();
    EXPECT_EQ(level.SceneItems().size(), 2u);
}

// Three figures move differently. The budget falls with a lay and rises with a removal, UseSteps
// grows with both, and AddTrackTimes grows with lays only. Three lays and one removal from a
// budget of 10 end at 8, 4 and 3.
TEST_F(LevelTest, LayingAndRemovingMoveTheBudgetAndStepCounters) {
    InitLevel(5, 5, 10);
    EventLog log(level);
    NodeTrack* a = level.AddTrack({0, 0}, T::VerticalTrack, false);
    level.AddTrack({1, 0}, T::HorizontalTrack, false);
    level.AddTrack({2, 0}, T::HorizontalTrack, false);
    EXPECT_EQ(level.TrackNumber(), 7);
    EXPECT_EQ(level.UseSteps(), 3);
    EXPECT_EQ(level.AddTrackTimes(), 3);
    EXPECT_EQ(log.trackNumberChanges, 3);

    ASSERT_TRUE(level.RemoveTrack(a));
    EXPECT_EQ(level.TrackNumber(), 8);
    EXPECT_EQ(level.UseSteps(), 4);
    EXPECT_EQ(level.AddTrackTimes(), 3);
    EXPECT_EQ(level.PropTrackUsing(), 0);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"RailPaved", "RailPaved", "RailPaved", "Shovel"}));
}

TEST_F(LevelTest, ALaidPieceIsAnOrdinaryPieceInItsCell) {
    InitLevel(3, 3);
    NodeTrack* piece = level.AddTrack({1, 2}, T::HorizontalTrack, false);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(level.GetNodeByIndex({1, 2}), piece);
    // New pieces go to the end of the node list, so its order is the order of laying.
    EXPECT_EQ(level.Nodes().back().get(), piece);
    EXPECT_EQ(piece->TrackType, T::HorizontalTrack);
    EXPECT_EQ(piece->Exits, routing::ExitVector(T::HorizontalTrack));
    EXPECT_EQ(piece->FunctionType, TrackFunctionType::Normal);
    EXPECT_EQ(piece->TunnelDirection, Direction::Down);
    // A laid piece gets Color_1, unlike one made with the fixture's Piece(), whose default is
    // NotFixed.
    EXPECT_EQ(piece->TrackColor, TrackColor::Color_1);
    EXPECT_FALSE(piece->IsRailingOpen);
    EXPECT_FALSE(piece->IsFixed);
    EXPECT_FALSE(piece->IsPropTrack);
}

// Whatever the mode when a piece is laid, removing it gives back exactly what laying it took.
TEST_F(LevelTest, RemovalRefundsTheCounterThatLayingCharged) {
    struct Row {
        OperatingStatus mode;
        bool prop;
    };
    // UsingProp is the one mode here that makes a prop piece; the other three, even Delete and
    // Win, lay an ordinary one. AddTrack itself does not refuse a lay because of these modes.
    const Row rows[] = {{OperatingStatus::Laying, false},
                        {OperatingStatus::UsingProp, true},
                        {OperatingStatus::Delete, false},
                        {OperatingStatus::Win, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        InitLevel(3, 3, 5);
        host.mode = row.mode;
        NodeTrack* piece = level.AddTrack({0, 0}, T::VerticalTrack, false);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->IsPropTrack, row.prop);
        EXPECT_EQ(level.PropTrackUsing(), row.prop ? 1 : 0);
        EXPECT_EQ(level.TrackNumber(), row.prop ? 5 : 4);
        // The mode is changed between laying and removing, so the refund has to follow the piece's
        // own IsPropTrack. If it followed the current mode, the prop row would end with a budget
        // of 6 and one prop still in use.
        host.mode = OperatingStatus::Delete;
        ASSERT_TRUE(level.RemoveTrack(piece));
        EXPECT_EQ(level.PropTrackUsing(), 0);
        EXPECT_EQ(level.TrackNumber(), 5);
        EXPECT_EQ(level.UseSteps(), 2);
    }
}

TEST_F(LevelTest, WithoutAHostPiecesAreOrdinaryAndSilent) {
    InitLevel(3, 3, 5);
    // InitLevel sets the fake host, so it has to be taken away afterwards. The level must then
    // treat a missing host as ordinary laying and skip the sounds.
    level.SetHost(nullptr);
    NodeTrack* piece = level.AddTrack({0, 0}, T::VerticalTrack, false);
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->IsPropTrack);
    EXPECT_EQ(level.TrackNumber(), 4);
    EXPECT_TRUE(level.RemoveTrack(piece));
    EXPECT_TRUE(host.sounds.empty());
}

// Setup charges nothing for the pieces it places, yet removing a loose one refunds a piece: the
// budget goes from 5 to 6. UsedTrackNumber is the starting budget minus the current one, 5 - 6 =
// -1, so code that reads it must accept negative values.
TEST_F(LevelTest, RemovingAMapPieceThatIsNotFixedRaisesTheBudgetAboveRailNum) {
    InitLevel(3, 3, 5);
    auto piece = Piece({1, 1}, T::VerticalTrack);
    NodeTrack* ptr = piece.get();
    Setup(std::move(piece));
    ASSERT_TRUE(level.RemoveTrack(ptr));
    EXPECT_EQ(level.TrackNumber(), 6);
    EXPECT_EQ(level.UsedTrackNumber(), -1);
}

// A refused lay returns null and leaves no trace: no charge, no step, no event and no change to
// the piece already there. Of the five attempts only the one at (0, 0) counts, which leaves two
// nodes with the stone and a budget of 4.
TEST_F(LevelTest, AddTrackRefusesCellsOffTheBoardOrAlreadyTaken) {
    InitLevel(3, 3, 5);
    Setup(Stone({1, 1}));
    EventLog log(level);
    for (Vec2i cell : {Vec2i{1, 1}, Vec2i{3, 0}, Vec2i{0, -1}}) {
        EXPECT_EQ(level.AddTrack(cell, T::VerticalTrack, false), nullptr) << testing::PrintToString(cell);
    }
    ASSERT_NE(level.AddTrack({0, 0}, T::VerticalTrack, false), nullptr);
    EXPECT_EQ(level.AddTrack({0, 0}, T::HorizontalTrack, false), nullptr);
    EXPECT_EQ(level.Nodes().size(), 2u);
    EXPECT_EQ(level.TrackNumber(), 4);
    EXPECT_EQ(level.UseSteps(), 1);
    EXPECT_EQ(log.trackNumberChanges, 1);
    EXPECT_EQ(TrackAt({0, 0})->TrackType, T::VerticalTrack);
}

TEST_F(LevelTest, TrackDeletedEventComesAfterThePieceLeftTheBoard) {
    InitLevel(3, 3);
    NodeTrack* piece = level.AddTrack({2, 1}, T::VerticalTrack, false);
    EventLog log(level);
    ASSERT_TRUE(level.RemoveTrack(piece));
    ASSERT_EQ(log.deleted.size(), 1u);
    EXPECT_EQ(log.deleted[0], piece);
    // The log searches the node list while it handles the event, so this tells what a listener
    // sees at that moment, not what holds after RemoveTrack returned. Listeners can rely on the
    // board being up to date.
    EXPECT_FALSE(log.deletedStillInNodes[0]);
    EXPECT_EQ(level.GetNodeByIndex({2, 1}), nullptr);
    EXPECT_TRUE(level.Nodes().empty());
}

// Pieces are recognised by identity, not by their cell. If a stray piece were accepted, the call
// would refund a piece that was never charged and count a step for it.
TEST_F(LevelTest, RemoveTrackIgnoresPiecesThatAreNotOnTheBoard) {
    InitLevel(3, 3, 5);
    auto stray = Piece({0, 0}, T::VerticalTrack);
    EventLog log(level);
    EXPECT_FALSE(level.RemoveTrack(stray.get()));
    EXPECT_FALSE(level.RemoveTrack(nullptr));
    EXPECT_EQ(level.TrackNumber(), 5);
    EXPECT_EQ(level.UseSteps(), 0);
    EXPECT_TRUE(log.deleted.empty());
    EXPECT_TRUE(host.sounds.empty());
}

// The result is true only for the arrival that brings the count to the number of cars, here the
// third. Callers can take it as the signal that the whole train is in.
TEST_F(LevelTest, ReachTargetPointCountsEachCarOnce) {
    InitLevel(3, 3);
    for (int n = 0; n < 3; ++n)
        level.TrainBoxs().push_back(std::make_unique<NodeTrain>(Vec2i{n, 0}, Direction::Up, n));
    Setup();
    EventLog log(level);
    NodeTrain* car0 = level.TrainBoxs()[0].get();
    NodeTrain* car1 = level.TrainBoxs()[1].get();
    NodeTrain* car2 = level.TrainBoxs()[2].get();

    EXPECT_FALSE(level.ReachTargetPoint(car0));
    EXPECT_FALSE(level.ReachTargetPoint(car0));  // counted already
    EXPECT_FALSE(level.ReachTargetPoint(car1));
    // This car is not in TrainBoxs, so it must neither raise the count nor send an arrival event.
    // After five calls the count is 2, from car0 and car1.
    NodeTrain stranger({0, 0}, Direction::Up, 5);
    EXPECT_FALSE(level.ReachTargetPoint(&stranger));
    EXPECT_FALSE(level.ReachTargetPoint(nullptr));
    EXPECT_EQ(level.TargetNumber(), 2);
    EXPECT_TRUE(level.ReachTargetPoint(car2));
    EXPECT_EQ(level.TargetNumber(), 3);
    EXPECT_EQ(log.arrived, (std::vector<NodeTrain*>{car0, car1, car2}));
}

// The thresholds are read by position: up to r[2] pieces give 3 stars, up to r[1] give 2, and more
// give 1. Both limits are inclusive, so with {10, 6, 4} a player using 4 pieces gets 3 stars and
// one using 5 gets 2.
TEST(StarRating, ThresholdsOfTheLastTwoEntries) {
    struct Row {
        std::int32_t used;
        std::vector<std::int32_t> rating;
        std::int32_t stars;
    };
    // List length matters too. A fourth entry is ignored, so 4 used of {10, 6, 4, 2} still gives
    // 3. Without r[2] three stars are out of reach, so 3 used of {10, 6} gives 2, and an empty
    // list gives 1.
    const Row rows[] = {
        {-2, {10, 6, 4}, 3},   {0, {10, 6, 4}, 3},
        {4, {10, 6, 4}, 3},    {5, {10, 6, 4}, 2},
        {6, {10, 6, 4}, 2},    {7, {10, 6, 4}, 1},
        {25, {10, 6, 4}, 1},   {3, {1, 6, 4}, 3},  // r[0] takes no part
        {4, {10, 6, 4, 2}, 3}, {3, {10, 6}, 2},
        {9, {10, 6}, 1},       {0, {}, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetStarNumberByUsedTracks(row.used, row.rating), row.stars)
            << row.used << " used of " << testing::PrintToString(row.rating);
    }
}

TEST_F(LevelTest, StarsCountOrdinaryPiecesOnly) {
    InitLevel(8, 8, 10, {10, 6, 4});
    const int expected[] = {3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1};  // by ordinary pieces in use
    // The stars are checked before each lay, so `used` equals the pieces on the board at that
    // point. The cell wraps at the width of 8: piece 8 goes to (0, 1).
    for (int used = 0; used <= 10; ++used) {
        EXPECT_EQ(level.CalculateStarNumber(), expected[used]) << used;
        level.AddTrack({used % 8, used / 8}, T::VerticalTrack, false);
    }
    // Starting afresh frees the cells and restores the budget. With eight ordinary pieces the
    // result would be 1 star, so the 3 below shows that props are left out.
    InitLevel(8, 8, 10, {10, 6, 4});
    host.mode = OperatingStatus::UsingProp;
    for (int x = 0; x < 8; ++x)
        level.AddTrack({x, 0}, T::VerticalTrack, false);
    EXPECT_EQ(level.PropTrackUsing(), 8);
    EXPECT_EQ(level.CalculateStarNumber(), 3);
    level.SetStarNumber(3);
    EXPECT_EQ(level.StarNum(), 3);
}

// Records the cars in the order they are handed over instead of moving them, so a test can compare
// both the cars and their sequence.
struct FakeMotion : ITrainMotion {
    std::vector<NodeTrain*> moved;
    void Move(NodeTrain& car) override { moved.push_back(&car); }
};

// Deriving from IEventSender gives the test DispatchEvent, so it can start a run without building
// a whole game.
struct StartSender : IEventSender {
    void Start() { DispatchEvent<StartMoveEvent>(); }
};

TEST_F(LevelTest, StartOfTheRunHandsEveryCarToTheMotion) {
    InitLevel(3, 3);
    FakeMotion motion;
    level.SetTrainMotion(&motion);
    for (int n = 0; n < 2; ++n)
        level.TrainBoxs().push_back(std::make_unique<NodeTrain>(Vec2i{n, 0}, Direction::Up, n));
    Setup();
    StartSender game;
    game.Start();
    ASSERT_EQ(motion.moved.size(), 2u);
    EXPECT_EQ(motion.moved[0], level.TrainBoxs()[0].get());
    EXPECT_EQ(motion.moved[1], level.TrainBoxs()[1].get());
}

TEST_F(LevelTest, CleanUpEmptiesTheBoardAndEndsEverySubscription) {
    InitLevel(3, 3);
    SceneInfo scene;
    FakeMotion motion;
    level.SetTrainMotion(&motion);
    level.TrainBoxs().push_back(std::make_unique<NodeTrain>(Vec2i{0, 0}, Direction::Up, 0));
    Setup(Stone({2, 2}), Piece({0, 0}, T::VerticalTrack), Piece({0, 1}, T::VerticalTrack));
    level.AddTrack({1, 1}, T::HorizontalTrack, false);
    const std::size_t itemsBefore = level.SceneItems().size();
    // The three handlers belong to the two pieces from Setup and the one laid afterwards; the
    // stone does not listen for clicks.
    EXPECT_EQ(EventDispatcher::Instance().HandlerCount<TrackNodeClickEvent>(), 3);
    EXPECT_EQ(EventDispatcher::Instance().HandlerCount<StartMoveEvent>(), 1);

    level.CleanUp();
    EXPECT_TRUE(level.Nodes().empty());
    EXPECT_TRUE(level.TrainBoxs().empty());
    EXPECT_EQ(level.SceneItems().size(), itemsBefore);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(level.GetNodeByIndex({x, y}), nullptr);
    }
    // The dispatcher outlives the nodes, so a handler left behind could be called for a piece or
    // level state that is gone. The counts must reach zero, not merely drop.
    EXPECT_EQ(EventDispatcher::Instance().HandlerCount<TrackNodeClickEvent>(), 0);
    EXPECT_EQ(EventDispatcher::Instance().HandlerCount<StartMoveEvent>(), 0);
    StartSender game;
    // The motion is still alive here, so a start event that got through to a car would show up in
    // its list.
    game.Start();
    EXPECT_TRUE(motion.moved.empty());
}

// Init has to tear down the previous board by itself, as no CleanUp is called in between. Cell (0,
// 0) exists on both boards, so a stale cell map would still return the old piece, and the handler
// count shows that its subscription ended as well.
TEST_F(LevelTest, InitOnAPlayedBoardStartsAfresh) {
    InitLevel(3, 3, 5);
    level.AddTrack({0, 0}, T::VerticalTrack, false);
    InitLevel(4, 2, 6);
    EXPECT_TRUE(level.Nodes().empty());
    EXPECT_EQ(level.GetNodeByIndex({0, 0}), nullptr);
    EXPECT_EQ(level.TrackNumber(), 6);
    EXPECT_EQ(level.UseSteps(), 0);
    EXPECT_EQ(EventDispatcher::Instance().HandlerCount<TrackNodeClickEvent>(), 0);
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

TEST_F(LevelTest, TrackManagerAnswersForTheBoundLevelOnly) {
    InitLevel(3, 3);
    Setup(Piece({0, 0}, TrackType::VerticalTrack), Stone({1, 0}));
    TrackManager& tracks = context.Get<TrackManager>();
    EXPECT_EQ(tracks.GetTrackNodeByIndex({0, 0}), nullptr);  // nothing bound yet
    // The manager gets a plain pointer to a level owned by the fixture. Binding does not transfer
    // ownership, and binding null puts it back to answering null for every cell.
    tracks.BindLevel(&level);
    EXPECT_EQ(tracks.GetTrackNodeByIndex({0, 0}), level.GetNodeByIndex({0, 0}));
    EXPECT_EQ(tracks.GetTrackNodeByIndex({1, 0}), nullptr);   // a stone
    EXPECT_EQ(tracks.GetTrackNodeByIndex({2, 2}), nullptr);   // empty
    EXPECT_EQ(tracks.GetTrackNodeByIndex({-1, 0}), nullptr);  // off the board
    tracks.BindLevel(nullptr);
    EXPECT_EQ(tracks.GetTrackNodeByIndex({0, 0}), nullptr);
}

// Each record is filled with non-default values and then compared with a fresh one. A field added
// later must be set here too, or ClearInfo could forget it and the comparison would still pass.
TEST(MapRecords, ClearInfoResetsEveryField) {
    MapInfo map;
    map.MapX = 5;
    map.MapY = 6;
    map.ExitX = 2;
    map.ExitY = 5;
    map.TrainsInMap.push_back({{1, 1}, Direction::Up, 3});
    map.ObstaclesInMap.push_back({{0, 0}, ObstacleType::Stone});
    map.TracksInMap.push_back({});
    map.ClearInfo();
    EXPECT_EQ(map, MapInfo{});

    SceneInfo scene;
    scene.MapX = 12;
    scene.MapY = 9;
    scene.mapIndex = {4, 3};
    scene.SceneObjects.push_back({{2, 2}, SceneType::Stone_1, {1, 0, 0}, {0, 0, 45}});
    scene.ClearInfo();
    EXPECT_EQ(scene, SceneInfo{});
}

}  // namespace
}  // namespace quillo::test
