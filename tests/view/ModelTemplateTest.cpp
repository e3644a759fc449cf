// The templates carry what the view and the movement look up: named children, curves that follow the
// routing of their shape, and colliders sized so that contacts mean what the rules need.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "economy/ConfigManager.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/Routing.h"
#include "gameplay/view/Railing.h"
#include "gameplay/view/TrainBoxPlacement.h"
#include "gameplay/view/models/GameModels.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::BoxCollider;
using platform::SceneObject;
using platform::Spline;

using routing::kSides;

// The returned text doubles as the name of the child curve that the curve test looks up, so it has
// to match the templates letter for letter. A value that is not Left, Right or Up, including one
// outside the four sides, comes out as "Down".
const char* SideName(Direction d) {
    switch (d) {
        case Direction::Left:
            return "Left";
        case Direction::Right:
            return "Right";
        case Direction::Up:
            return "Up";
        default:
            return "Down";
    }
}

// The middle of one side of a cell, in the model's own coordinates, where the cell is one unit
// wide and centred on the origin. A step of (1, 0) gives (0.5, 0, 0).
glm::vec3 Edge(Direction d) {
    return glm::vec3(glm::vec2(routing::Step(d)) * 0.5f, 0.0f);
}

// Gives each test a headless runtime with the game models registered. The context is a member with
// an initializer, so it exists before the constructor body asks it for the runtime.
class ModelTemplateTest : public testing::Test {
protected:
    ModelTemplateTest() { RegisterGameModels(runtime()); }

    platform::Runtime& runtime() { return context.Runtime(); }
    // Puts a fresh copy of a registered model into the scene, without a parent unless one is
    // passed. The tests here never destroy what they make, so copies from earlier loop rounds stay
    // in the scene while later ones are checked.
    SceneObject* Make(std::string_view path, SceneObject* parent = nullptr) {
        return runtime().resources().Instantiate(path, runtime().scene(), parent);
    }

    GameContext context{platform::Runtime::CreateHeadless()};
};

// Ties each numeric TrackType value to its model path. The position in the table is the enum
// value, so reordering the enum without reordering the table fails here.
TEST(TrackModelPaths, OnePathPerShape) {
    const char* const paths[] = {
        "GameElements/Track/TwoExit/HorizontalTrack",  "GameElements/Track/TwoExit/VerticalTrack",
        "GameElements/Track/TwoExit/RightAndUpTrack",  "GameElements/Track/TwoExit/RightAndDownTrack",
        "GameElements/Track/TwoExit/LeftAndDownTrack", "GameElements/Track/TwoExit/LeftAndUpTrack",
        "GameElements/Track/ThreeExit/L_R_U_Track_1",  "GameElements/Track/ThreeExit/L_R_U_Track_2",
        "GameElements/Track/ThreeExit/L_R_D_Track_1",  "GameElements/Track/ThreeExit/L_R_D_Track_2",
        "GameElements/Track/ThreeExit/U_D_L_Track_1",  "GameElements/Track/ThreeExit/U_D_L_Track_2",
        "GameElements/Track/ThreeExit/U_D_R_Track_1",  "GameElements/Track/ThreeExit/U_D_R_Track_2",
    };
    // The table has 14 entries for the values 0 to 13. A new shape needs a new entry, because the
    // loop indexes the array with each value below kTrackTypeCount.
    for (int i = 0; i < kTrackTypeCount; ++i)
        EXPECT_EQ(model::TrackModel(static_cast<TrackType>(i)), paths[i]);
    // The values just before and just after the table, and one far beyond it. The casts go through
    // so that TrackModel itself has to refuse them.
    for (int value : {-1, 14, 99}) {
        try {
            (void)model::TrackModel(static_cast<TrackType>(value));
            // Records a failure without leaving the test, so the remaining values are still tried.
            // An exception of another type is not caught here and fails the test through the
            // framework.
            ADD_FAILURE() << "no error for " << value;
        } catch (const std::out_of_range& error) {
            // With start position 0, rfind can match only at the very beginning, which makes this
            // a starts-with test: 0 when the message begins with "type", npos otherwise.
            EXPECT_EQ(std::string(error.what()).rfind("type", 0), 0u) << error.what();
        }
    }
}

// Checks the names that other code uses to reach into a track model. Missing parts that are
// dereferenced later are asserted, so the test stops there instead of following a null pointer.
TEST_F(ModelTemplateTest, EveryTrackModelCarriesTheNamedParts) {
    for (int i = 0; i < kTrackTypeCount; ++i) {
        const auto type = static_cast<TrackType>(i);
        SCOPED_TRACE(std::string(model::TrackModel(type)));
        SceneObject* model = Make(model::TrackModel(type));
        ASSERT_NE(model, nullptr);
        // Both looks must have the same inner structure, so that switching between them needs no
        // change in how the rails and ties are found.
        for (const char* look : {"track", "track_fixed"}) {
            SceneObject* group = model->Find(look);
            ASSERT_NE(group, nullptr) << look;
            ASSERT_NE(group->Find("tie"), nullptr);
            // A junction carries two rails, rail_a and rail_b, in place of the single rail.
            // Comparing presence with the flag tests both directions: a plain piece with a stray
            // rail_a fails just as a junction without one does.
            const bool junction = routing::IsJunction(type);
            EXPECT_EQ(group->Find("rail") != nullptr, !junction);
            EXPECT_EQ(group->Find("rail_a") != nullptr, junction);
            EXPECT_EQ(group->Find("rail_b") != nullptr, junction);
        }
        // A fresh model shows the laid look and hides the fixed one; whoever places a fixed piece
        // has to swap the two.
        EXPECT_TRUE(model->Find("track")->activeSelf());
        EXPECT_FALSE(model->Find("track_fixed")->activeSelf());
        // These parts start inactive and still have to be found by name, so the lookup must not
        // skip inactive children.
        for (const char* part : {"Button", "Tunnel", "Railing"}) {
            ASSERT_NE(model->Find(part), nullptr) << part;
            EXPECT_FALSE(model->Find(part)->activeSelf()) << part << " shows only for its function";
        }
        EXPECT_NE(model->Find("Railing")->GetComponent<Railing>(), nullptr);
        // A slash in the name walks down the hierarchy: the two bars are children of Barrier,
        // which is itself a child of Railing.
        EXPECT_NE(model->Find("Railing/Barrier/1"), nullptr);
        EXPECT_NE(model->Find("Railing/Barrier/2"), nullptr);
        // The collider sits on the button itself and must be a trigger, so a car passing over it
        // is reported and not held up.
        auto* pad = model->Find("Button")->GetComponent<BoxCollider>();
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(pad->isTrigger());
        EXPECT_NE(model->Find("Effect"), nullptr);
        EXPECT_NE(model->Find("ChangeEffect"), nullptr);
    }
}

// The curve named after a side starts at the middle of that side and ends at the side the shape
// routes a car entering there to: straights with two points and length 1, quarter circles of radius
// 0.5 about the shared corner with three points and length pi/4.
TEST_F(ModelTemplateTest, CurvesFollowTheRoutingOfTheirShape) {
    for (int i = 0; i < kTrackTypeCount; ++i) {
        const auto type = static_cast<TrackType>(i);
        SceneObject* model = Make(model::TrackModel(type));
        for (Direction side : kSides) {
            SCOPED_TRACE(std::string(model::TrackModel(type)) + " " + SideName(side));
            // The curve is found by the name of the side a car enters from, not the side it leaves
            // by.
            Spline* curve = Spline::Find(*model, SideName(side));
            ASSERT_NE(curve, nullptr);
            // The curve has to be a direct child of the model. The expected positions below are in
            // the model's own frame, and the model stands unplaced at the origin.
            ASSERT_EQ(curve->sceneObject().parent(), model);
            // Routing is the reference and the curve is what is tested. The loop makes no
            // exception for sides on which a shape is closed, so ExitFor must name a different
            // side for each of them too.
            const Direction out = routing::ExitFor(type, side);
            ASSERT_NE(out, side);
            const auto points = curve->points();
            ASSERT_GE(points.size(), 2u);
            const glm::vec3 first = points.front()->position(), last = points.back()->position();
            EXPECT_NEAR(glm::distance(first, Edge(side)), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::distance(last, Edge(out)), 0.0f, 1e-5f);
            // Opposite steps cancel: (1, 0) and (-1, 0) add up to zero, so the path runs straight
            // through. For a turn such as (1, 0) and (0, 1) the sum is (1, 1).
            const bool straight = routing::Step(side) + routing::Step(out) == Vec2i(0);
            if (straight) {
                EXPECT_EQ(points.size(), 2u);
                EXPECT_NEAR(curve->length(), 1.0f, 1e-5f);
                // PositionAt takes a distance along the curve, so 0.5 of a length of 1 is the
                // centre of the cell.
                EXPECT_NEAR(glm::distance(curve->PositionAt(0.5f), glm::vec3(0.0f)), 0.0f, 1e-5f);
            } else {
                EXPECT_EQ(points.size(), 3u);
                // A full circle of radius 0.5 measures pi, so a quarter of it is pi / 4, about
                // 0.785. The tolerance is wider than for straights because the arc is curved.
                EXPECT_NEAR(curve->length(), std::numbers::pi_v<float> / 4.0f, 1e-4f);
                // The two side middles add up to the corner they share: (0.5, 0) and (0, 0.5) give
                // (0.5, 0.5), the centre of the quarter circle.
                const glm::vec3 corner = Edge(side) + Edge(out);
                // Samples near the start, at the middle and near the end of the 0.785 long arc.
                // Each must lie 0.5 from the corner; a straight cut between the ends would pass
                // only about 0.354 from it at the middle.
                for (float s : {0.1f, 0.3925f, 0.7f})
                    EXPECT_NEAR(glm::distance(curve->PositionAt(s), corner), 0.5f, 1e-4f) << "at " << s;
            }
        }
    }
}

// Instantiates each path once and asks for at least one mesh renderer below it, since a template
// that exists but holds no mesh would pass a mere null check and draw nothing.
TEST_F(ModelTemplateTest, EveryModelPathOfTheBoardIsRegistered) {
    for (std::string_view path : {model::kMapTile, model::kSceneTile, model::kObstacle, model::kTrainBox,
                                  model::kRailwayEngine, model::kTree1, model::kTree2, model::kStone1}) {
        SceneObject* object = Make(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_FALSE(object->GetComponentsInChildren<platform::MeshRenderer>(true).empty()) << path;
    }
    // IndexRenderer is the child that a car's view hangs the number mesh on.
    SceneObject* car = Make(model::kTrainBox);
    for (const char* child : {"IndexRenderer", "Arrow", "Smoke_Effect"})
        EXPECT_NE(car->Find(child), nullptr) << child;
    SceneObject* engine = Make(model::kRailwayEngine);
    ASSERT_NE(engine->Find("Body"), nullptr);
    EXPECT_NE(engine->Find("Body/Smoke"), nullptr);
    // The drive comes switched off but already bound to a curve, so the engine stays where it is
    // placed until something enables it. The curve must be the one inside this same instance, not
    // that of another engine.
    auto* drive = engine->Find("Body")->GetComponent<platform::SplineController>();
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(drive->enabled());
    EXPECT_EQ(drive->spline(), Spline::Find(*engine, "Path"));
    // The body faces the engine's front (+y) with its roof toward the camera, as the drive turns it.
    EXPECT_NEAR(glm::distance(engine->Find("Body")->forward(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(engine->Find("Body")->up(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

// The material of every path the board view asks for, for every colour name and every train show.
TEST_F(ModelTemplateTest, MaterialsExistForEveryColourAndTrainShow) {
    const auto& materials = runtime().materials();
    // Four prefixes and four suffixes make sixteen names. The names are built by joining the two
    // parts, so a renamed material shows up here rather than as a missing look in the game.
    for (std::string_view prefix : {models::material::kTunnelPrefix, models::material::kButtonPrefix,
                                    models::material::kRailPrefix, models::material::kRailingPrefix})
        for (const char* color : {"Color_1", "Color_2", "Color_3", "NotFixed"})
            EXPECT_TRUE(materials.Has(std::string(prefix) + color)) << prefix << color;
    // The prop rail has one look for all colours, so its name is complete without a suffix.
    EXPECT_TRUE(materials.Has(models::material::kPropRail));

    // The result is checked before its value is used, and an empty table is refused because the
    // loop below would then pass without checking a single path.
    auto shows = ConfigManager::LoadTableJson<cfgTrainShow>(cfgTrainShow::kResourcePath);
    ASSERT_TRUE(shows.ok()) << shows.error();
    ASSERT_FALSE(shows.value().empty());
    for (const cfgTrainShow& show : shows.value())
        for (const std::string& path :
             {show.FarmImage, show.BackgroundImage, show.TrainEngineImage, show.TrainCarImage})
            EXPECT_TRUE(materials.Has(path)) << "train show " << show.Id << ": " << path;
}

// ---- contacts -------------------------------------------------------------------------------------

class BodyContactTest : public ModelTemplateTest {
protected:
    // A car body at a board position, turned as a car starting in that direction.
    BoxCollider* Car(glm::vec2 at, Direction facing) {
        // The collider is read from the car's root object, which is also the object that is moved
        // and turned, so the box follows the placement. The board plane is z = 0.
        SceneObject* car = Make(model::kTrainBox);
        car->SetLocalPosition({at.x, at.y, 0});
        car->SetLocalEulerAngles(TrainBoxPlacement::GetRotationByDirection(facing));
        return car->GetComponent<BoxCollider>();
    }
    // The engine placed for an exit piece at cell `exit` whose local position is `at`.
    BoxCollider* Engine(glm::vec2 at, Direction direction) {
        // The offset and the rotation both depend on the direction and are applied to the root.
        // Unlike the car, the engine's collider may sit on a child, hence the search below the
        // root.
        SceneObject* engine = Make(model::kRailwayEngine);
        engine->SetLocalPosition(glm::vec3(at, 0) +
                                 TrainBoxPlacement::GetRailwayEnginePositionOffsetByDirection(direction));
        engine->SetLocalEulerAngles(TrainBoxPlacement::GetRailwayEngineRotationByDirection(direction));
        return engine->GetComponentInChildren<BoxCollider>();
    }
};

// Pins the size of the car collider from both sides: small enough that queued or parallel cars
// stay apart, large enough that crossing and catching up count as contact.
TEST_F(BodyContactTest, CarsOnNeighbouringCellsDoNotTouchAndCrossingCarsDo) {
    struct Case {
        const char* what;
        glm::vec2 a;
        Direction da;
        glm::vec2 b;
        Direction db;
        bool touch;
    };
    // Cars in line are clear at a distance of 1 and touch at 0.7, so the box must be longer than
    // 0.7 and no longer than one cell. The side-by-side row bounds its width in the same way.
    // Anyone resizing the car model has to stay within these limits.
    const Case cases[] = {
        {"one behind the other, vertical", {0, 0}, Direction::Up, {0, 1}, Direction::Up, false},
        {"one behind the other, horizontal", {0, 0}, Direction::Right, {1, 0}, Direction::Right, false},
        {"side by side", {0, 0}, Direction::Up, {1, 0}, Direction::Up, false},
        {"nose to tail across a corner", {0, 0}, Direction::Up, {1, 1}, Direction::Left, false},
        {"paths crossing in one cell", {0, 0}, Direction::Up, {0, 0}, Direction::Right, true},
        {"catching up within a cell", {0, 0}, Direction::Up, {0, 0.7f}, Direction::Up, true},
        {"head on, half a cell apart", {0, 0}, Direction::Right, {0.6f, 0}, Direction::Left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cars are new in each round. The leftovers of earlier rounds do no harm, since
        // Overlaps compares just the two boxes it is given.
        BoxCollider* a = Car(c.a, c.da);
        BoxCollider* b = Car(c.b, c.db);
        ASSERT_TRUE(a && b);
        // Asked directly after placing, with no frame run in between, so the overlap has to follow
        // the current transforms.
        EXPECT_EQ(a->Overlaps(*b), c.touch);
        EXPECT_EQ(a->tag(), "TrainBox");
    }
}

// A car that comes to rest in the middle of the exit piece touches the engine; one that stops a cell
// before it does not.
TEST_F(BodyContactTest, TheEngineReachesIntoTheExitCell) {
    // Keeps the side the engine is placed for apart from the direction the car drives, although
    // both rows use the same one for the two.
    struct Case {
        Direction engine;
        Direction travel;  // of the arriving car
    };
    for (const Case& c : {Case{Direction::Up, Direction::Up}, Case{Direction::Down, Direction::Down}}) {
        SCOPED_TRACE(static_cast<int>(c.engine));
        const glm::vec2 exit(2, 3);
        BoxCollider* engine = Engine(exit, c.engine);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->tag(), "RailwayEngine");
        // One cell back against the direction of travel. With the exit at (2, 3) and a step of (0,
        // 1), the second car stands at (2, 2).
        const glm::vec2 back = -glm::vec2(routing::Step(c.travel));
        EXPECT_TRUE(Car(exit, c.travel)->Overlaps(*engine));
        EXPECT_FALSE(Car(exit + back, c.travel)->Overlaps(*engine));
    }
    // An engine that points back into the board still takes a car resting on the exit piece.
    for (Direction d : {Direction::Left, Direction::Right})
        EXPECT_TRUE(Car({0, 0}, Direction::Up)->Overlaps(*Engine({0, 0}, d)));
}

}  // namespace
}  // namespace quillo
