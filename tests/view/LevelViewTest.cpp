// The board view built from a level and following it: tile and node positions, the board on the
// scenery, pieces that are laid, deleted, reshaped and switched, and unloading.

#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/core/NodeObstacle.h"
#include "gameplay/core/NodeSceneItem.h"
#include "gameplay/view/MapGridDraw.h"
#include "gameplay/view/MapPiece.h"
#include "gameplay/view/NodeSceneItemView.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/spline/Spline.h"
#include "view/ViewFixture.h"

namespace quillo::test {
namespace {

using platform::SceneObject;

// Sends colour signals as a button does.
struct SignalSender : IEventSender {};

// The signal member lets a test switch coloured pieces without a button on the board.
class LevelViewTest : public ViewFixture {
protected:
    SignalSender signal;
};

TEST_F(LevelViewTest, AFiveByFourBoardHasItsCellsAroundTheCentre) {
    SceneInfo sceneInfo;
    sceneInfo.MapX = 5;
    sceneInfo.MapY = 6;
    // This tile decides where the board's root goes: x is cut from -1.5 to -1 and y stays at -2,
    // which is the position expected further down.
    sceneInfo.mapIndex = {1, 1};  // scenery centre (2.5, 3): that tile lies at (-1.5, -2)
    Load(Board(5, 4), sceneInfo);

    // The centre is half the size, 5 / 2 and 4 / 2, and need not fall on a cell. A node lies at
    // its index minus this centre, so (4, 3) comes to (1.5, 1).
    EXPECT_EQ(view->CentreIndex(), Vec2(2.5f, 2.0f));
    EXPECT_EQ(view->NodeSize(), Vec2(1.0f, 1.0f));
    ExpectNear(view->GetNodePositionLocal({0, 0}), {-2.5f, -2.0f, 0.0f});
    ExpectNear(view->GetNodePositionLocal({4, 3}), {1.5f, 1.0f, 0.0f});

    // One tile for each cell of the board, 5 * 4; the scenery has its own 5 * 6 tiles, counted
    // below.
    ASSERT_EQ(view->GridDraw()->Tiles().size(), 20u);
    // Tiles are named after their cell, which is how the tests find them.
    SceneObject* first = controlArea->Find("(0, 0)");
    SceneObject* last = controlArea->Find("(4, 3)");
    ASSERT_TRUE(first && last);
    ExpectNear(first->localPosition(), {-2.5f, -2.0f, 0.0f});
    ExpectNear(last->localPosition(), {1.5f, 1.0f, 0.0f});
    EXPECT_EQ(first->GetComponent<MapPiece>()->Cell(), Vec2i(0, 0));
    EXPECT_EQ(view->GridDraw()->ScenePieces().size(), 30u);

    // The board stands on the scenery tile at mapIndex; x is cut to a whole unit because 5 is odd,
    // y stays because 4 is even, and the board lifts 0.05 toward the camera.
    ExpectNear(mapRoot->localPosition(), {-1.0f, -2.0f, -0.05f});

    // Cells from world points, through the element root.
    for (Vec2i cell : {Vec2i(0, 0), Vec2i(4, 3), Vec2i(2, 1)}) {
        // GetIndex takes world coordinates, so the local position first passes through the element
        // root. Without this step a shift of the roots would be missed and the cell could come out
        // wrong.
        const glm::vec3 world = element->TransformPoint(view->GetNodePositionLocal(Vec2(cell)));
        EXPECT_EQ(view->GetIndex({world.x, world.y}), cell);
    }
}

TEST_F(LevelViewTest, EveryStonePieceAndDecorationGetsItsModel) {
    MapInfo map = Board(4, 4, {1, 3});
    map.ObstaclesInMap.push_back({{2, 2}, ObstacleType::Stone});
    map.TracksInMap.push_back(
        PieceAt({1, 3}, TrackType::VerticalTrack, TrackFunctionType::Normal, TrackColor::Color_1));
    map.TracksInMap.push_back(PieceAt({0, 0}, TrackType::RotateR_U));
    SceneInfo sceneInfo;
    sceneInfo.MapX = 8;
    sceneInfo.MapY = 8;
    // On scenery of 8 by 8 the centre is (4, 4), so the board stands on the middle tile.
    sceneInfo.mapIndex = {4, 4};
    sceneInfo.SceneObjects.push_back({{0, 1}, SceneType::Tree_1, {0.1f, -0.2f, 0.0f}, {0, 0, 45}});
    sceneInfo.SceneObjects.push_back({{2, 0}, SceneType::Water, {}, {}});
    sceneInfo.SceneObjects.push_back({{7, 7}, SceneType::Stone_1, {}, {}});
    Load(map, sceneInfo);

    SceneObject* stone = element->Find("(2, 2)");
    ASSERT_NE(stone, nullptr);
    // The centre of a 4 by 4 board is (2, 2), which puts this cell on the origin and cell (0, 0)
    // at (-2, -2).
    ExpectNear(stone->localPosition(), {0.0f, 0.0f, 0.0f});
    ASSERT_NE(track->Find("(1, 3)"), nullptr);
    ASSERT_NE(track->Find("(0, 0)"), nullptr);
    ExpectNear(track->Find("(0, 0)")->localPosition(), {-2.0f, -2.0f, 0.0f});
    // One stone and two track pieces. Decorations are kept in a list of their own.
    EXPECT_EQ(view->NodeViews().size(), 3u);

    // Decorations at their scenery cell plus offset, turned by their rotation; water has no model.
    EXPECT_EQ(view->SceneNodeViews().size(), 3u);
    // Water keeps its view but adds no object, hence three views and two children.
    EXPECT_EQ(LiveChildren(sceneElement).size(), 2u);
    SceneObject* tree = sceneElement->Find("(0, 1)");
    ASSERT_NE(tree, nullptr);
    // Cell (0, 1) lies at (-4, -3) from the scenery's centre; the offset of (0.1, -0.2) moves it
    // to (-3.9, -3.2).
    ExpectNear(tree->localPosition(), {-3.9f, -3.2f, 0.0f});
    // The local x axis turned by 45 degrees is (cos 45, sin 45), about 0.70711 each. Taking the
    // position away removes the offset from the comparison.
    ExpectNear(tree->TransformPoint({1, 0, 0}) - tree->position(), {0.70711f, 0.70711f, 0.0f});
    EXPECT_TRUE(NodeSceneItemView::GetModelPath(SceneType::Water).empty());
    // A type without a model is answered with an empty path and not with an error.
    EXPECT_TRUE(NodeSceneItemView::GetModelPath(static_cast<SceneType>(7)).empty());
}

TEST_F(LevelViewTest, TilesTakeTheTrainShowMaterials) {
    cfgTrainShow show;
    show.FarmImage = "SceneModel/Material/Forest_Soil";
    show.BackgroundImage = "SceneModel/Material/Forest_Moss";
    SceneInfo sceneInfo;
    sceneInfo.MapX = 4;
    sceneInfo.MapY = 4;
    cfgLevelData config;
    level.Init(config, Board(2, 2), sceneInfo, 0);
    level.Setup({});
    // Built by hand and not through the fixture, so that SetTrainShow can come before LoadView,
    // which lays the tiles and gives them their materials.
    LevelView v(level);
    v.SetTrainShow(show);
    v.LoadView(controlArea, element, track, mapRoot, sceneElement, scenePrice);
    // The farm image covers the tiles of the board, the background image those of the scenery.
    EXPECT_EQ(MaterialOf(controlArea->Find("(1, 1)")), Material(show.FarmImage));
    EXPECT_EQ(MaterialOf(scenePrice->Find("(3, 3)")), Material(show.BackgroundImage));
    // This view is a local, so it is unloaded while the level and the roots it was given are still
    // in use.
    v.UnloadView();
}

TEST_F(LevelViewTest, DeletingALaidPieceRemovesExactlyItsModel) {
    Load(Board(4, 4, {3, 3}));
    NodeTrack* a = level.AddTrack({1, 1}, TrackType::HorizontalTrack, false);
    NodeTrack* b = level.AddTrack({2, 1}, TrackType::HorizontalTrack, false);
    NodeTrack* c = level.AddTrack({1, 2}, TrackType::VerticalTrack, false);
    // Each laid piece got its view through the laid event.
    for (NodeTrack* piece : {a, b, c})
        ASSERT_NE(view->GetTrackView(piece), nullptr);
    // Pointers and position are noted before the deletion. Comparing them later shows that the
    // other pieces were left alone and not rebuilt in place.
    SceneObject* modelB = ModelAt({2, 1});
    SceneObject* modelC = ModelAt({1, 2});
    const glm::vec3 placeB = modelB->localPosition();

    ASSERT_TRUE(level.RemoveTrack(a));
    // The view goes at once, while its model is destroyed only with the frame that follows.
    EXPECT_EQ(view->NodeViews().size(), 2u);
    Frame();
    const auto live = LiveChildren(track);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(track->ChildCount(), 2u) << "the deleted model is destroyed";
    EXPECT_TRUE(std::find(live.begin(), live.end(), modelB) != live.end());
    EXPECT_TRUE(std::find(live.begin(), live.end(), modelC) != live.end());
    EXPECT_EQ(modelB->localPosition(), placeB);
    EXPECT_EQ(ModelAt({2, 1}), modelB);
}

// Switching rebuilds with the other setting's model: its curves route the other way.
TEST_F(LevelViewTest, SwitchingAJunctionRebuildsWithTheOtherModel) {
    MapInfo map = Board(4, 4, {3, 3});
    map.TracksInMap.push_back(PieceAt({1, 1}, TrackType::L_R_U_1));
    Load(map);
    NodeTrack* junction = level.GetTrackNodeByIndex({1, 1});
    SceneObject* before = ModelAt({1, 1});
    // The last point of Left lies on the edge where that route leaves the cell: (0, 0.5) is the
    // upper edge and (0.5, 0) the right one. It therefore tells which way the switch is set.
    auto endOfLeft = [&](SceneObject* model) {
        platform::Spline* left = platform::Spline::Find(*model, "Left");
        return left->points().back()->sceneObject().localPosition();
    };
    ExpectNear(endOfLeft(before), {0.0f, 0.5f, 0.0f});  // _1: entering on the common side takes the branch

    junction->OnNodeClick(false);
    ASSERT_EQ(junction->TrackType, TrackType::L_R_U_2);
    SceneObject* after = ModelAt({1, 1});
    // Until the frame ends the old model still exists, only switched off, so the lookup by cell
    // has to give the new one already.
    ASSERT_NE(after, before);
    EXPECT_FALSE(before->activeSelf());
    EXPECT_EQ(after->name(), "(1, 1)");
    ExpectNear(endOfLeft(after), {0.5f, 0.0f, 0.0f});  // _2: Left runs straight through to Right
    auto* change = after->Find("ChangeEffect")->GetComponent<platform::ParticleEffect>();
    EXPECT_TRUE(change->IsPlaying());
    // A switch plays ChangeEffect alone. The count of plays is checked because an effect that was
    // started and stopped again would also appear idle.
    EXPECT_EQ(after->Find("Effect")->GetComponent<platform::ParticleEffect>()->playCount(), 0);
    Frame();
    // The old model has been destroyed by now, leaving the rebuilt one as the single child.
    EXPECT_EQ(track->ChildCount(), 1u);
}

// A fixed ChangeTrack junction switched by a colour signal keeps the fixed look and its colour.
TEST_F(LevelViewTest, AFixedJunctionKeepsItsLookThroughEveryRebuild) {
    MapInfo map = Board(4, 4, {3, 3});
    map.TracksInMap.push_back(
        PieceAt({1, 1}, TrackType::U_D_R_1, TrackFunctionType::ChangeTrack, TrackColor::Color_2));
    Load(map);
    NodeTrack* junction = level.GetTrackNodeByIndex({1, 1});
    ASSERT_TRUE(junction->IsFixed);
    const auto railColor = Material("GameElements/Track/Function/RailMaterial/Color_2");
    // Without this check a missing material could match parts that have none, and the comparisons
    // below would prove nothing.
    ASSERT_NE(railColor, nullptr);
    // Each round checks the current model and then switches it: _1, _2, _1, and after the last
    // signal _2. Three rounds cover the first build and two rebuilds.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Fetched again in each round, since the signal at the end of the previous one replaced
        // the model.
        SceneObject* model = ModelAt({1, 1});
        EXPECT_FALSE(model->Find("track")->activeSelf());
        EXPECT_TRUE(model->Find("track_fixed")->activeSelf());
        for (const char* part : {"rail_a", "rail_b", "tie"})
            EXPECT_EQ(MaterialOf(model->Find("track_fixed")->Find(part)), railColor) << part;
        EXPECT_TRUE(model->Find("ColorMark/Color_2")->activeSelf());
        EXPECT_FALSE(model->Find("ColorMark/Color_1")->activeSelf());
        // The signal has to carry the junction's own colour, Color_2, to switch it.
        signal.DispatchEvent<TrackNodeClickEvent>(TrackColor::Color_2);
    }
    EXPECT_EQ(junction->TrackType, TrackType::U_D_R_2);
}

TEST_F(LevelViewTest, ChangeTrackRailsAndTiesTakeTheColourOfTheirGroup) {
    struct Case {
        TrackColor color;
        const char* look;
    };
    // A coloured piece shows the fixed look and NotFixed the ordinary one, but in both the rails
    // and the tie take the material of the group.
    for (Case c : {Case{TrackColor::Color_1, "track_fixed"}, Case{TrackColor::Color_2, "track_fixed"},
                   Case{TrackColor::Color_3, "track_fixed"}, Case{TrackColor::NotFixed, "track"}}) {
        // The name also ends the material's path, so a material must exist under the name of each
        // colour listed, NotFixed included.
        const std::string name(models::TrackColorName(c.color));
        SCOPED_TRACE(name);
        MapInfo map = Board(3, 3, {2, 2});
        map.TracksInMap.push_back(
            PieceAt({1, 1}, TrackType::L_R_D_1, TrackFunctionType::ChangeTrack, c.color));
        Load(map);
        SceneObject* look = ModelAt({1, 1})->Find(c.look);
        const auto material = Material("GameElements/Track/Function/RailMaterial/" + name);
        for (const char* part : {"rail_a", "rail_b", "tie"})
            EXPECT_EQ(MaterialOf(look->Find(part)), material) << part;
        // Unloading and cleaning up here lets the next colour start on an empty board with the
        // same fixture objects.
        view->UnloadView();
        level.CleanUp();
    }
}

TEST_F(LevelViewTest, APropPieceKeepsThePropRailsAfterReshaping) {
    MapInfo map = Board(4, 4, {3, 3});
    map.TracksInMap.push_back(PieceAt({2, 1}, TrackType::HorizontalTrack));
    Load(map);
    // The mode changes only after Load, so the piece from the map stays an ordinary one and the
    // piece laid next becomes a prop piece.
    host.mode = OperatingStatus::UsingProp;
    NodeTrack* prop = level.AddTrack({1, 1}, TrackType::VerticalTrack, false);
    ASSERT_TRUE(prop->IsPropTrack);
    const auto propMaterial = Material("GameElements/Track/Function/PropTrackMaterial/PropTrackMaterial");
    EXPECT_EQ(MaterialOf(ModelAt({1, 1})->Find("track/rail")), propMaterial);
    // The ordinary neighbour is the counter-check: the prop material must not spread to pieces
    // that came with the map.
    EXPECT_NE(MaterialOf(ModelAt({2, 1})->Find("track/rail")), propMaterial);

    prop->AddExit(Direction::Right);  // meets the horizontal piece: becomes horizontal
    ASSERT_EQ(prop->TrackType, TrackType::HorizontalTrack);
    SceneObject* rebuilt = ModelAt({1, 1});
    EXPECT_EQ(MaterialOf(rebuilt->Find("track/rail")), propMaterial);
    // Just the rail takes the prop material; the tie keeps its own, also after the rebuild.
    EXPECT_NE(MaterialOf(rebuilt->Find("track/tie")), propMaterial);
}

TEST_F(LevelViewTest, ACarViewComesFromTheMovementsMaker) {
    MapInfo map = Board(3, 3, {1, 2});
    map.TracksInMap.push_back(PieceAt({1, 0}, TrackType::VerticalTrack));
    map.TracksInMap.push_back(PieceAt({1, 2}, TrackType::VerticalTrack));
    map.TrainsInMap.push_back({{1, 0}, Direction::Up, 0});
    std::vector<const NodeTrain*> asked;
    // The maker runs while the view loads, and the fixture's view pointer must already refer to
    // that view for the address check to hold.
    Load(map, {}, [&](NodeTrain& car, LevelView& levelView) {
        asked.push_back(&car);
        EXPECT_EQ(&levelView, view.get());
        // A plain base view is enough here, since the test only asks whether the car was handed
        // over and its view kept.
        return MakeNodeView<NodeViewBase>(car, levelView);
    });
    ASSERT_EQ(asked.size(), 1u);
    // The maker receives the level's own car object, the same pointer that later serves as the key
    // for finding its view.
    EXPECT_EQ(asked[0], level.TrainBoxs()[0].get());
    EXPECT_NE(view->GetNodeView(asked[0]), nullptr);
}

TEST_F(LevelViewTest, UnloadingTakesEverythingDown) {
    MapInfo map = Board(4, 4, {1, 3});
    map.ObstaclesInMap.push_back({{2, 2}, ObstacleType::Stone});
    map.TracksInMap.push_back(
        PieceAt({1, 3}, TrackType::VerticalTrack, TrackFunctionType::Normal, TrackColor::Color_1));
    SceneInfo sceneInfo;
    sceneInfo.MapX = 6;
    sceneInfo.MapY = 6;
    sceneInfo.SceneObjects.push_back({{0, 1}, SceneType::Tree_2, {}, {}});
    Load(map, sceneInfo);
    // The piece belongs to the level and outlives the view, so the pointer can still be used after
    // the unload.
    NodeTrack* exitPiece = level.GetTrackNodeByIndex({1, 3});
    // Shows that the piece did have a view, which gives the null expected after the unload its
    // meaning.
    EXPECT_EQ(view->GetTrackView(exitPiece), TrackView({1, 3}));

    view->UnloadView();
    // The piece's events no longer reach a view: a reshape builds no model.
    exitPiece->AddExit(Direction::Left);
    EXPECT_EQ(view->GetTrackView(exitPiece), nullptr);
    EXPECT_TRUE(view->NodeViews().empty());
    // The models leave their roots with the end of the frame, so the children are counted after
    // it.
    Frame();
    for (SceneObject* root : {controlArea, element, track, sceneElement, scenePrice})
        EXPECT_EQ(root->ChildCount(), 0u) << root->name();
    // This component sits on the root itself and not on a child, so the child counts above would
    // not reveal it if it stayed.
    EXPECT_EQ(controlArea->GetComponent<MapGridDraw>(), nullptr);
}

}  // namespace
}  // namespace quillo::test
