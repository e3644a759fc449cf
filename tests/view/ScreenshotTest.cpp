// Renders shipped levels with the software renderer, with their intended track laid, and keeps the
// pictures (QUILLO_VIEW_SHOT_DIR) for a look. Checks that the board is drawn where the view says the
// cells are.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "economy/ConfigManager.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/Routing.h"
#include "gameplay/input/ReplayScript.h"
#include "gameplay/view/CameraMgr.h"
#include "gameplay/view/FogMgr.h"
#include "gameplay/view/TrainBoxPlacement.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "res/ResMgr.h"
#include "view/ViewFixture.h"

#ifndef QUILLO_VIEW_SHOT_DIR
// Used when the build does not name a folder. Being relative, it lands below the directory the
// test is started from.
#define QUILLO_VIEW_SHOT_DIR "view_shots"
#endif

namespace quillo::test {
namespace {

using platform::SceneObject;

// A car standing at its cell as the movement's view would put it, with its number on the roof.
class StandingCarView : public NodeViewBase {
public:
    using NodeViewBase::NodeViewBase;
    // Builds the car once, at rest: there is no movement here, so position and rotation are taken
    // from the node when the view is loaded and not updated afterwards.
    void LoadView() override {
        NodeViewBase::LoadView();
        // The cast is unchecked. It holds because both factories in these tests create this view
        // for a NodeTrain and for nothing else.
        const auto& car = static_cast<const NodeTrain&>(Node());
        SceneObject* body = ResMgr::LoadRes(model::kTrainBox, LevelView().ElementRoot());
        // The position is local to the element root, which is why the body is made as its child
        // first.
        body->SetLocalPosition(LevelView().GetNodePositionLocal(Vec2(car.Index)));
        body->SetLocalEulerAngles(TrainBoxPlacement::GetRotationByDirection(car.Direction));
        auto& materials = body->scene().runtime().materials();
        // Without a train show the body keeps the material it came with.
        if (const cfgTrainShow* show = LevelView().TrainShow())
            body->GetComponent<platform::MeshRenderer>()->SetSharedMaterial(
                materials.Find(show->TrainCarImage));
        // The number is a mesh made for this one car and hung on the model's own child, so it
        // turns and moves with the body.
        body->Find("IndexRenderer")
            ->AddComponent<platform::MeshRenderer>(std::make_shared<const platform::Mesh>(models::NumberMesh(
                                                       car.Number, 0.36f, 0.0f, models::Rgb(40, 36, 34))),
                                                   materials.Find(models::material::kWhite));
        // Remembered so that UnloadView can retire the body again.
        _model = body;
    }
    void UnloadView() override {
        NodeViewBase::UnloadView();
        Retire(_model.Get());
    }
};

// Adds to the view fixture what a picture needs: the config tables, fog and background colour, a
// way to load and solve a level, and helpers to frame, draw and read back pixels.
class ScreenshotTest : public ViewFixture {
protected:
    // The tables are loaded first because both the level loading and the tests read them. The two
    // Init calls write fog and clear colour into the render settings, which are handed to the
    // renderer on each draw.
    ScreenshotTest() {
        ConfigManager::Initialize();
        SceneObject* dressing = scene().CreateObject("Dressing");
        dressing->AddComponent<FogMgr>()->Init();
        dressing->AddComponent<CameraMgr>()->Init();
    }

    // The cell path of a drag: every step lays a piece in an empty cell and joins it to the last one.
    void Drag(const std::vector<Vec2i>& cells) {
        // A new piece always starts as a vertical track, and its final shape comes from the exits
        // added as the drag goes on. On the path (3, 0), (3, 1), (4, 1) the middle piece gets one
        // exit toward each neighbour and so becomes a curve.
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!level.GetNodeByIndex(cells[i])) {
                level.AddTrack(cells[i], TrackType::VerticalTrack, false);  // the view follows
            }
            // The first cell has no predecessor to be joined to.
            if (i == 0) continue;
            const Vec2i step = cells[i] - cells[i - 1];
            // Translates the difference of two cells into a direction. If the cells are not direct
            // neighbours no side matches, and the pieces stay unjoined.
            for (Direction d : routing::kSides) {
                if (routing::Step(d) != step) continue;
                // A cell can hold a node that is not a track, so either pointer may be null.
                NodeTrack* from = level.GetTrackNodeByIndex(cells[i - 1]);
                NodeTrack* to = level.GetTrackNodeByIndex(cells[i]);
                // Fixed pieces keep the shape the level gave them; only the movable end of the
                // joint is changed. The earlier piece opens toward the step and the later one
                // opposite to it.
                if (from && !from->IsFixed) from->AddExit(d);
                if (to && !to->IsFixed) to->AddExit(routing::Opposite(d));
            }
        }
    }

    // Loads fixed level n as the game dresses it and lays its intended solution.
    bool LoadFixedLevel(int n) {
        // Levels count from 1, so n = 1 reads the first row. The result is false when n is out of
        // range, when the level or train show row is missing, or when either file cannot be read;
        // the level is not touched in those cases.
        const auto& fixed = ConfigManager::cfgLevelFixed();
        if (n < 1 || static_cast<size_t>(n) > fixed.size()) return false;
        const cfgLevelData* config = nullptr;
        // The loop does not stop at a match, so the last row with that id wins.
        for (const auto& row : ConfigManager::cfgLevelData())
            if (row.Id == fixed[n - 1].LevelId) config = &row;
        const cfgTrainShow* show = GameTextureManagerShow(fixed[n - 1].ResourcesId);
        if (!config || !show) return false;
        MapInfo map;
        std::int32_t index = 0;
        std::vector<std::unique_ptr<NodeTrain>> cars;
        // Besides the nodes this call fills the map, the index and the cars, which the level needs
        // below. They must not be used before the result has been checked.
        auto nodes = ReadLevelData::ReadLevelDataFromJson(GameContext::Current().Runtime().resources(),
                                                          *config, map, index, cars);
        auto sceneInfo = ReadLevelData::ReadSceneDataFromJson(GameContext::Current().Runtime().resources(),
                                                              show->MapScene);
        if (!nodes.ok() || !sceneInfo.ok()) return false;
        level.Init(*config, map, sceneInfo.value(), index);
        level.SetHost(&host);
        // The cars are handed over before Setup, and the view is created after it, when the level
        // has its nodes and cars.
        level.TrainBoxs() = std::move(cars);
        level.Setup(std::move(nodes.value()));
        // The factory gives each car the standing view from above in place of the moving one.
        view = std::make_unique<LevelView>(level, [](NodeTrain& car, LevelView& levelView) {
            return MakeNodeView<StandingCarView>(car, levelView);
        });
        view->SetTrainShow(*show);
        // Loading comes before the solution is laid, so the view picks up the drags piece by
        // piece, as in play.
        view->LoadView(controlArea, element, track, mapRoot, sceneElement, scenePrice);

        // The level's reference solution: its drags, as the board takes them.
        const ScriptResult solution = ReadReplayScript(runtime().resources().assetsDir() + "/Solutions/" +
                                                       config->LevelShape + ".json");
        // A missing solution fails the test but does not end it: the level is still loaded and can
        // be drawn without its track.
        EXPECT_TRUE(solution.script) << "no intended solution to lay: " << solution.error;
        if (solution.script) {
            // Only drags lay track, so the script's other actions are skipped.
            for (const PlayerAction& action : solution.script->actions)
                if (action.kind == PlayerAction::Kind::Drag) Drag(action.cells);
        }
        return true;
    }

    // Ids count from 1 and are used as positions in the table: id 1 is the first row. An id
    // outside the table gives null.
    static const cfgTrainShow* GameTextureManagerShow(int id) {
        const auto& shows = ConfigManager::cfgTrainShow();
        return id >= 1 && static_cast<size_t>(id) <= shows.size() ? &shows[id - 1] : nullptr;
    }

    // A camera straight above the board (looking along +z), framing it with a margin.
    platform::Camera* FrameBoard(glm::vec2 viewport) {
        // Adds a new camera on each call, so the caller has to destroy the last one before framing
        // again. The level must be loaded, since its size and the map root decide the distance.
        SceneObject* cameraObject = scene().CreateObject("Main Camera");
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        const Vec2i size = level.MapSize();
        // Half the height the camera sees at distance 1. At distance d it sees d times as much,
        // and the width follows from the aspect.
        const float halfHeight = std::tan(glm::radians(camera->fieldOfView * 0.5f));
        const float aspect = viewport.x / viewport.y;
        // One distance fits the width and one the height, and the larger fits both. For a 6 by 4
        // board, a 60 degree view and a 720 by 1280 picture, the width needs 4.3 / (0.577 *
        // 0.5625), about 13.2, the height 4.6 / 0.577, about 8, so the width decides.
        const float distance = std::max((static_cast<float>(size.x) * 0.5f + 1.3f) / (halfHeight * aspect),
                                        (static_cast<float>(size.y) * 0.5f + 2.6f) / halfHeight);
        const glm::vec3 centre = mapRoot->position();
        cameraObject->SetPosition({centre.x, centre.y, centre.z - distance});
        return camera;
    }

    // Prepare gathers the scene for this camera and size, so it has to run before Draw. The
    // picture is also read back later from the same target, which the caller keeps alive.
    void Render(platform::Camera* camera, platform::RenderTarget& target, const std::string& file) {
        platform::SceneRenderer renderer;
        renderer.Prepare(scene(), camera, runtime().renderSettings(), target.size());
        renderer.Draw(target);
        EXPECT_TRUE(target.SaveScreenshot(file));
    }

    // Goes from cell to local position, through the element root to the world, and from there to a
    // pixel, cutting off the fraction. The viewport must be the size of the target that was drawn,
    // or the pixel belongs to another place.
    glm::ivec2 ScreenOf(const platform::Camera& camera, Vec2i cell, glm::vec2 viewport) {
        const glm::vec3 p = camera.WorldToScreenPoint(
            element->TransformPoint(view->GetNodePositionLocal(Vec2(cell))), viewport);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    // Reads a single pixel, so the row pitch is 4 bytes. In this format red is in bits 16 to 23,
    // green in 8 to 15 and blue in 0 to 7: 0xFF102030 gives 16, 32, 48. Alpha is reported as 255
    // whatever was read.
    static SDL_Color Pixel(platform::RenderTarget& target, glm::ivec2 at) {
        uint32_t value = 0;
        SDL_Rect rect{at.x, at.y, 1, 1};
        SDL_RenderReadPixels(target.renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
    }
};

// Alpha is left out, since only the visible colour matters here.
bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Draws each shipped level in turn with one fixture, so each round has to clear away its level,
// view and camera before the next one loads.
TEST_F(ScreenshotTest, ShippedLevelsDrawTheirBoard) {
    const std::string folder = QUILLO_VIEW_SHOT_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(ConfigManager::cfgLevelFixed().empty()) << "no shipped levels to draw";
    for (int n = 1; n <= static_cast<int>(ConfigManager::cfgLevelFixed().size()); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(LoadFixedLevel(n));
        auto target = platform::RenderTarget::CreateSurface(720, 1280);
        ASSERT_NE(target, nullptr);
        const glm::vec2 viewport = target->size();
        platform::Camera* camera = FrameBoard(viewport);
        char name[32];
        // The number is padded to two digits, as in level_01.png, which keeps the files in order
        // in a listing.
        std::snprintf(name, sizeof name, "/level_%02d.png", n);
        Render(camera, *target, folder + name);

        // An empty cell shows the field; a stone cell and the exit piece show something else.
        Vec2i empty{-1, -1};
        // The solution is already laid, so this finds a cell that is free in the finished picture.
        // A negative x means none found yet and ends both loops once it changes.
        for (int x = 0; x < level.MapSize().x && empty.x < 0; ++x)
            for (int y = 0; y < level.MapSize().y && empty.x < 0; ++y)
                if (!level.GetNodeByIndex({x, y})) empty = {x, y};
        ASSERT_GE(empty.x, 0);
        // The colour of the free cell is the reference for the comparisons below, which makes them
        // independent of the actual material colours.
        const SDL_Color field = Pixel(*target, ScreenOf(*camera, empty, viewport));
        // The pixel near the corner lies outside the board, because the framing leaves a margin
        // around it.
        EXPECT_FALSE(Same(field, Pixel(*target, {2, 2}))) << "board drawn over the background";
        EXPECT_FALSE(Same(field, Pixel(*target, ScreenOf(*camera, level.Destination(), viewport))));
        for (const auto& node : level.Nodes()) {
            // Tracks are skipped; what remains among the nodes is taken to be stone.
            if (dynamic_cast<NodeTrack*>(node.get())) continue;
            EXPECT_FALSE(Same(field, Pixel(*target, ScreenOf(*camera, node->Index, viewport))))
                << "stone at " << CellName(node->Index);
        }

        // The view goes before the level, because its node views refer to the level's nodes. The
        // camera is destroyed at once so that the next round's FrameBoard starts without the old
        // one.
        view->UnloadView();
        level.CleanUp();
        scene().DestroyImmediate(&camera->sceneObject());
        Frame();
    }
}

// Whatever the window's shape, the ground reaches every edge of the picture: no corner shows the
// background.
TEST_F(ScreenshotTest, TheGroundFillsWindowsOfAnyShape) {
    ASSERT_TRUE(LoadFixedLevel(1));
    // The clear colour is turned into bytes by rounding, so that it can be compared exactly with a
    // pixel: 0.5 becomes 127.5 + 0.5 = 128.
    const glm::vec4 clear = runtime().renderSettings().backgroundColor;
    const SDL_Color background{static_cast<uint8_t>(clear.r * 255.0f + 0.5f),
                               static_cast<uint8_t>(clear.g * 255.0f + 0.5f),
                               static_cast<uint8_t>(clear.b * 255.0f + 0.5f), 255};
    // A tall phone shape, a very wide window and an even narrower one, with aspects of about 0.56,
    // 2.67 and 0.39, so both branches of the framing distance come into play.
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1600, 600), glm::ivec2(540, 1400)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        auto target = platform::RenderTarget::CreateSurface(size.x, size.y);
        ASSERT_NE(target, nullptr);
        platform::Camera* camera = FrameBoard(target->size());
        Render(camera, *target,
               std::string(QUILLO_VIEW_SHOT_DIR) + "/ground_" + std::to_string(size.x) + "x" +
                   std::to_string(size.y) + ".png");
        // Two pixels in from each edge. In a width of 720 the last column is 719, so size.x - 3 =
        // 717 mirrors the 2 on the left.
        for (const glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(size.x - 3, 2),
                                        glm::ivec2(2, size.y - 3), glm::ivec2(size.x - 3, size.y - 3)}) {
            const SDL_Color seen = Pixel(*target, corner);
            EXPECT_FALSE(Same(seen, background)) << "background at " << corner.x << "," << corner.y;
        }
        // The level stays loaded for the next shape; only the camera depends on the window.
        scene().DestroyImmediate(&camera->sceneObject());
    }
}

// Every look side by side, close up: laid, fixed and prop pieces, buttons, tunnels and railings of
// each colour group, switching junctions, cars and the engine.
TEST_F(ScreenshotTest, EveryLookCloseUp) {
    // Builds a level by hand instead of reading one, so that looks which shipped levels may not
    // combine appear in one picture.
    MapInfo map = Board(6, 4, {5, 3});
    auto& t = map.TracksInMap;
    const TrackColor colors[3] = {TrackColor::Color_1, TrackColor::Color_2, TrackColor::Color_3};
    // One column for each colour and one row for each function: buttons in row 3, railings in row
    // 2, tunnels in row 1 and switching junctions in row 0.
    for (int i = 0; i < 3; ++i) {
        t.push_back(PieceAt({i, 3}, TrackType::HorizontalTrack, TrackFunctionType::Button, colors[i]));
        // The last flag is true for the middle railing alone, so both of its values are drawn.
        t.push_back(PieceAt({i, 2}, TrackType::VerticalTrack, TrackFunctionType::Railing, colors[i],
                            Direction::None, i == 1));
        // The tunnel's direction follows the rails: Left on the horizontal piece in the middle, Up
        // and Down on the vertical ones beside it.
        t.push_back(PieceAt({i, 1}, i == 1 ? TrackType::HorizontalTrack : TrackType::VerticalTrack,
                            TrackFunctionType::Tunnel, colors[i],
                            i == 0   ? Direction::Up
                            : i == 1 ? Direction::Left
                                     : Direction::Down));
        // Gives the values 6, 8 and 10, the first variant of three different junction shapes:
        // L_R_U, L_R_D and U_D_L.
        t.push_back(
            PieceAt({i, 0}, static_cast<TrackType>(6 + 2 * i), TrackFunctionType::ChangeTrack, colors[i]));
    }
    t.push_back(PieceAt({5, 3}, TrackType::VerticalTrack, TrackFunctionType::Normal, TrackColor::Color_1));
    t.push_back(PieceAt({4, 0}, TrackType::RotateL_U, TrackFunctionType::Normal, TrackColor::Color_1));
    t.push_back(PieceAt({3, 3}, TrackType::HorizontalTrack, TrackFunctionType::Railing, TrackColor::Color_1));
    map.ObstaclesInMap.push_back({{5, 0}, ObstacleType::Stone});
    map.TrainsInMap.push_back({{5, 3}, Direction::Up, 0});
    map.TrainsInMap.push_back({{4, 2}, Direction::Left, 1});
    SceneInfo sceneInfo;
    sceneInfo.MapX = 12;
    sceneInfo.MapY = 12;
    sceneInfo.mapIndex = {6, 6};
    sceneInfo.SceneObjects = {{{2, 9}, SceneType::Tree_1, {}, {}},
                              {{9, 9}, SceneType::Tree_2, {}, {}},
                              {{9, 2}, SceneType::Stone_1, {}, {0, 0, 30}}};
    cfgLevelData config;
    config.RailNum = 20;
    // The same order as for a shipped level: Init, host, cars, Setup, then the view. Only the
    // nodes come from BuildNodes and not from a file.
    level.Init(config, map, sceneInfo, 0);
    level.SetHost(&host);
    std::vector<std::unique_ptr<NodeTrain>> cars;
    auto nodes = ReadLevelData::BuildNodes(map, cars);
    level.TrainBoxs() = std::move(cars);
    level.Setup(std::move(nodes));
    view = std::make_unique<LevelView>(
        level, [](NodeTrain& car, LevelView& v) { return MakeNodeView<StandingCarView>(car, v); });
    view->SetTrainShow(ConfigManager::cfgTrainShow().front());
    view->LoadView(controlArea, element, track, mapRoot, sceneElement, scenePrice);
    // Laid pieces: a curve and a straight, and a prop piece.
    Drag({{3, 0}, {3, 1}, {4, 1}});
    // The mode has to change between the two drags, as it decides what kind of piece the second
    // one lays.
    host.mode = OperatingStatus::UsingProp;
    Drag({{4, 2}, {3, 2}});

    auto target = platform::RenderTarget::CreateSurface(1200, 900);
    ASSERT_NE(target, nullptr);
    SceneObject* cameraObject = scene().CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    const glm::vec3 centre = mapRoot->position();
    // Closer than FrameBoard would go and slightly off centre, since details matter here more than
    // showing a margin.
    cameraObject->SetPosition({centre.x + 0.3f, centre.y + 0.4f, centre.z - 6.2f});
    std::filesystem::create_directories(QUILLO_VIEW_SHOT_DIR);
    Render(camera, *target, std::string(QUILLO_VIEW_SHOT_DIR) + "/looks.png");
    // The three button pads show their three colours.
    const glm::vec2 viewport = target->size();
    // All three samples use the same offset from their cell's centre, so they hit the same spot on
    // each pad and differ by its colour.
    const SDL_Color c1 = Pixel(*target, ScreenOf(*camera, {0, 3}, viewport) + glm::ivec2(18, 0));
    const SDL_Color c2 = Pixel(*target, ScreenOf(*camera, {1, 3}, viewport) + glm::ivec2(18, 0));
    const SDL_Color c3 = Pixel(*target, ScreenOf(*camera, {2, 3}, viewport) + glm::ivec2(18, 0));
    // Compares two channels of one pixel instead of exact values, so shading may change without
    // breaking the test as long as the first pad stays more red than blue, the second more blue
    // than red and the third more green than blue.
    EXPECT_GT(c1.r, c1.b);
    EXPECT_GT(c2.b, c2.r);
    EXPECT_GT(c3.g, c3.b);
}

}  // namespace
}  // namespace quillo::test
