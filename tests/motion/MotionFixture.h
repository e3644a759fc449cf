/*
 * Builds a complete headless game around one GameContext and gives tests short calls to play a
 * level and inspect the result. The constructor installs the train motion, puts recording hooks in
 * place of sound and hands the scene roots to the controller; a test must then call Load before it
 * drags, taps, starts or looks at a car. Stepping the runtime moves the cars, and the events and
 * sound calls this causes fill the lists and counters at the end of the fixture. The other helpers
 * read the live level and the board view built last.
 */
#pragma once
// A level played headless through the game controller: the real piece, car and engine models, the car
// movement, and a small board view that builds one model per piece and one car view per car (the way
// the board view does). Fixture maps come from tests/data/motion; actions go through the same gesture
// logic as the mouse; the runtime steps at 1/60 s.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/EventSubscriber.h"
#include "gameplay/core/BoardEvents.h"
#include "gameplay/core/BoardSpace.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/core/GameEvents.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/NodeTrain.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/TrackManager.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/input/PlayerAction.h"
#include "gameplay/motion/MotionSetup.h"
#include "gameplay/motion/NodeTrainView.h"
#include "gameplay/motion/RailwayEngineBox.h"
#include "gameplay/motion/TrackAhead.h"
#include "gameplay/motion/TrackButton.h"
#include "gameplay/motion/TrainMotion.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/NodeTrackView.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/spline/Spline.h"
#include "util/GameContext.h"

namespace quillo::test {

// The board view as the game controller sees it.
class TestLevelView : public ILevelView {
public:
    // The car view maker is bound to the motion passed in, so the cars on this board are driven by
    // the same TrainMotion whose sounds the fixture records.
    TestLevelView(Level& level, TrainMotion& motion, const GameTextureManager& textures)
        : view(level, NodeTrainView::MakerFor(motion), &textures) {}
    void LoadView(const GameRoots& r) override {
        view.LoadView(r.controlAreaRoot.Get(), r.elementRoot.Get(), r.trackRoot.Get(), r.mapRoot.Get(),
                      r.sceneElementRoot.Get(), r.scenePriceRoot.Get());
    }
    void UnloadView() override { view.UnloadView(); }

    LevelView view;
};

// Looks up the motion and the textures in the current context when a level view is asked for, so
// both must be installed by then; the fixture's constructor sees to the motion.
struct TestViewBuilder : IGameViewBuilder {
    std::unique_ptr<ILevelView> CreateLevelView(Level& level) override {
        GameContext& context = GameContext::Current();
        auto view = std::make_unique<TestLevelView>(level, context.Get<TrainMotion>(),
                                                    context.Get<GameTextureManager>());
        // The caller receives ownership, so this is a borrowed pointer to the newest board, valid
        // only while the caller keeps that view. It has to be taken before the return moves the
        // view out.
        last = &view->view;
        return view;
    }
    LevelView* last = nullptr;
};

class MotionFixture : public testing::Test {
protected:
    MotionFixture() {
        platform::Runtime& runtime = context.Runtime();
        runtime.log().SetConsole(false);
        // InstallTrainMotion runs first, as the innermost argument: the model behaviours are made
        // from its result, and the Get<TrainMotion> further down relies on it too.
        RegisterGameModels(runtime, MotionModelBehaviours(InstallTrainMotion(context)));

        // The services are filled in before Init and before a level is loaded, so the controller
        // finds the view builder and the records in place.
        GameServices& services = GameScope::Current().Services();
        services.viewBuilder = &views;
        services.records = &records;
        services.playSound = [this](std::string_view clip) { sounds.push_back("play " + std::string(clip)); };
        TrainSounds& loops = GameContext::Current().Get<TrainMotion>().Sounds();
        // Each sound call becomes one line of text that tests compare exactly: clip "Driving" with
        // alias "Driving0" is kept as "loop Driving as Driving0".
        loops.playLoop = [this](std::string_view clip, std::string_view alias) {
            sounds.push_back("loop " + std::string(clip) + " as " + std::string(alias));
        };
        loops.stop = [this](std::string_view alias) { sounds.push_back("stop " + std::string(alias)); };
        loops.stopAll = [this] { sounds.push_back("stop all"); };

        events.Subscribe<TrainBoxMoveStopEvent>(
            [this](TrainBoxMoveStopEvent& e) { stops.push_back(e.TrainBox()->Number); });
        // The cell is copied while the event is handled, because the car's Index changes as it
        // drives on. The list therefore holds the route in driving order, without the cell the car
        // started in.
        events.Subscribe<TrainBoxAddMovePointEvent>([this](TrainBoxAddMovePointEvent& e) {
            cellsVisited[e.TrainBox()->Number].push_back(e.TrainBox()->Index);
        });
        events.Subscribe<GameWinEvent>([this](GameWinEvent&) { ++wins; });
        events.Subscribe<TrackNodeClickEvent>([this](TrackNodeClickEvent&) { ++signals; });

        auto& root = runtime.scene();
        roots.mapRoot = root.CreateObject("MapRoot");
        roots.controlAreaRoot = root.CreateObject("ControlArea", roots.mapRoot.Get());
        roots.elementRoot = root.CreateObject("Elements", roots.mapRoot.Get());
        roots.trackRoot = root.CreateObject("Tracks", roots.mapRoot.Get());
        roots.sceneElementRoot = root.CreateObject("SceneElements");
        roots.scenePriceRoot = root.CreateObject("ScenePrice");
        game = &GameScope::Current().Game();
        // Init receives the roots as they are now, so every root has to be created above this
        // call.
        game->Init(roots);
    }

    // Loads tests/data/motion/<name>.json as a chapter level.
    void Load(const std::string& name, std::int32_t railNum = 20,
              std::vector<std::int32_t> stars = {20, 10, 5}) {
        // The ASSERT macros leave only the function they stand in, so this helper must return
        // void, and a failed load does not by itself end the calling test.
        const std::string file = std::string(QUILLO_TEST_DATA) + "/motion/" + name + ".json";
        const auto text = platform::fs::ReadText(file);
        ASSERT_TRUE(text) << file;
        auto map = ReadLevelData::ParseLevelMap(*text, file);
        ASSERT_TRUE(map) << map.error();
        cfgLevelData config;
        config.Id = 1;
        config.LevelShape = name;
        config.RailNum = railNum;
        config.StarRating = std::move(stars);
        SceneInfo scene;
        // The scene is four cells larger than the map each way and its index is half that size,
        // rounded down: a 3 x 6 map gives a 7 x 10 scene and the index (3, 5).
        scene.MapX = map->MapX + 4;
        scene.MapY = map->MapY + 4;
        scene.mapIndex = {scene.MapX / 2, scene.MapY / 2};
        // The result holds a message on failure and is empty on success, hence the ASSERT_FALSE.
        const auto error = game->InitGameWithMap(config, map.value(), scene, true, false);
        ASSERT_FALSE(error) << *error;
    }

    // Fails the test when the gesture logic does not apply the action, so a mistyped path shows up
    // here and not as a puzzling run later.
    void Drag(std::vector<Vec2i> path) {
        ASSERT_TRUE(ApplyPlayerAction(PlayerAction::DragPath(std::move(path)), gesture, *game).applied);
    }
    void Tap(Vec2i cell) {
        ASSERT_TRUE(ApplyPlayerAction(PlayerAction::TapAt(cell), gesture, *game).applied);
    }
    void Start() { ASSERT_TRUE(ApplyPlayerAction(PlayerAction::StartRun(), gesture, *game).applied); }

    // Only the Moving state counts. A car paused at a closed railing is settled, although it may
    // set off again when the railing opens.
    bool AnyCarMoving() const {
        for (const auto& car : game->Level()->TrainBoxs())
            if (car->TrainBoxState == TrainBoxState::Moving) return true;
        return false;
    }
    // Steps until no car is moving (or the limit); answers the frames stepped.
    int RunUntilSettled(double maxSeconds = 60.0) {
        int frames = 0;
        // The limit is turned into steps of 1/60 s: 10 seconds allow 600 frames. A result below
        // that proves the cars stopped by themselves; with no car moving at the start it is 0.
        while (AnyCarMoving() && frames < maxSeconds * 60.0) {
            context.Runtime().Step();
            ++frames;
        }
        return frames;
    }
    void RunFrames(int n) { context.Runtime().RunFrames(n); }

    Level& level() { return *game->Level(); }
    NodeTrain& Car(int number) {
        for (auto& car : level().TrainBoxs())
            if (car->Number == number) return *car;
        // A reference cannot be empty, so an unknown number throws, which GoogleTest reports as a
        // failure of the test.
        throw std::out_of_range("no car " + std::to_string(number));
    }
    LevelView& board() { return *views.last; }
    // Answers null when the car's view is not a NodeTrainView; an unknown number throws in Car.
    NodeTrainView* CarView(int number) {
        return dynamic_cast<NodeTrainView*>(board().GetNodeView(&Car(number)));
    }
    // The engine belongs to the view of the piece at the level's destination; without such a view
    // the answer is null.
    platform::SceneObject* Engine() {
        const NodeTrackView* exit = board().GetTrackView(level().GetTrackNodeByIndex(level().Destination()));
        return exit != nullptr ? exit->RailwayEngine() : nullptr;
    }
    // The cell must hold a piece that has a view, since the view is used unchecked.
    platform::Spline* TrackCurve(Vec2i cell, Direction side) {
        return board().GetTrackView(level().GetTrackNodeByIndex(cell))->GetSplineByExitDirection(side);
    }
    // Where a car's body stands, in board cells.
    glm::vec2 BodyCell(int number) {
        // Positions under the element root are counted from the board's centre, so the centre
        // index is added back: a local (0, 1) with the centre at (1, 2) is cell (1, 3). Height is
        // dropped.
        const glm::vec3 local =
            board().ElementRoot()->InverseTransformPoint(CarView(number)->Body()->position());
        return glm::vec2(local.x, local.y) + board().CentreIndex();
    }
    int Count(std::string_view entry) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == entry ? 1 : 0;
        return n;
    }

    // Declared before the context: the controller and its views refer to them until it goes.
    std::vector<std::string> sounds;
    std::vector<int> stops;
    std::map<int, std::vector<Vec2i>> cellsVisited;
    int wins = 0;
    int signals = 0;
    MemoryPlayerRecords records;
    TestViewBuilder views;

    // Members are built in this order and destroyed in reverse, so the context exists before the
    // subscriber and the gesture and outlives both.
    GameContext context{platform::Runtime::CreateHeadless()};
    EventSubscriber events;
    GameRoots roots;
    GameManager* game = nullptr;
    // This initializer runs before the constructor body, so the game scope must be available as
    // soon as the context is built. It is the same controller that game points to later.
    BoardGesture gesture{&GameScope::Current().Game()};
};

}  // namespace quillo::test
