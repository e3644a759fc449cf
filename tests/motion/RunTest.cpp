// Whole runs on small boards: the player's drags go through the gesture logic into the game controller,
// the start button starts the cars, and the runtime steps at 1/60 s until no car is moving.

#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "MotionFixture.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/spline/SplineController.h"

namespace quillo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class RunTest : public MotionFixture {};

TEST_F(RunTest, StraightRunReachesTheEngineAndWins) {
    Load("straight");
    Drag({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}});
    EXPECT_EQ(level().UsedTrackNumber(), 3);
    Start();
    const int frames = RunUntilSettled();

    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve);
    EXPECT_EQ(game->Status(), OperatingStatus::Win);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(level().TargetNumber(), 1);
    EXPECT_THAT(cellsVisited[0], ElementsAre(Vec2i{1, 1}, Vec2i{1, 2}, Vec2i{1, 3}, Vec2i{1, 4}));
    // Three and a bit cells at 3.6 units a second, a little slowed by the step back on every new curve.
    EXPECT_GT(frames, 55);
    EXPECT_LT(frames, 70);
    EXPECT_THAT(sounds, Contains("loop Driving as Driving0"));
    EXPECT_THAT(sounds, Contains("stop Driving0"));
    EXPECT_THAT(sounds, Contains("play CorrectConnect"));

    // The engine took the car along, and drives off with it at victory.
    platform::SceneObject* engine = Engine();
    platform::SceneObject* body = CarView(0)->Body();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(body->IsChildOf(engine));
    EXPECT_FALSE(CarView(0)->Controller()->enabled());
    const glm::vec3 before = body->position();
    RunFrames(70);
    EXPECT_GT(body->position().y, before.y + 1.0f);
    platform::SceneObject* smoke = engine->FindDeep("Smoke");
    EXPECT_TRUE(smoke->GetComponent<platform::ParticleEffect>()->IsPlaying());
    EXPECT_NEAR(-smoke->position().z, RailwayEngineBox::kSmokeHeight, 1e-4f);
}

struct TwoCarCase {
    const char* fixture;
    std::vector<std::vector<Vec2i>> drags;
    TrainBoxState car0;
    TrainBoxState car1;
    bool won;
    int crashSounds;
};

class TwoCarTest : public MotionFixture, public ::testing::WithParamInterface<TwoCarCase> {};

TEST_P(TwoCarTest, CarsReachTheEngineOnlyInNumberOrder) {
    const TwoCarCase& c = GetParam();
    Load(c.fixture);
    for (const auto& drag : c.drags)
        Drag(drag);
    Start();
    RunUntilSettled();

    EXPECT_EQ(Car(0).TrainBoxState, c.car0) << TrainBoxStateName(Car(0).TrainBoxState);
    EXPECT_EQ(Car(1).TrainBoxState, c.car1) << TrainBoxStateName(Car(1).TrainBoxState);
    EXPECT_EQ(game->Status() == OperatingStatus::Win, c.won);
    EXPECT_EQ(wins, c.won ? 1 : 0);
    for (int number : {0, 1}) {
        platform::SceneObject* smoke = CarView(number)->Body()->Find("Smoke_Effect");
        const bool crashed = Car(number).TrainBoxState == TrainBoxState::Collision;
        EXPECT_EQ(smoke->activeSelf() && smoke->GetComponent<platform::ParticleEffect>()->IsPlaying(),
                  crashed)
            << "car " << number;
        EXPECT_EQ(CarView(number)->Controller()->enabled(), false) << "car " << number;
    }
    EXPECT_EQ(Count("play WrongConnect2"), c.crashSounds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoCarTest,
    ::testing::Values(TwoCarCase{"column_in_order",
                                 {{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
                                 TrainBoxState::Achieve,
                                 TrainBoxState::Achieve,
                                 true,
                                 0},
                      // Car 1 is ahead: it reaches the engine out of turn; then car 0 runs into it, and each
                      // car judges that contact as a crash of its own.
                      TwoCarCase{"column_wrong_order",
                                 {{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
                                 TrainBoxState::Collision,
                                 TrainBoxState::Collision,
                                 false,
                                 3},
                      // Car 1 comes in from the side through the junction's other route.
                      TwoCarCase{"merge",
                                 {{{3, 2}, {3, 3}, {3, 4}}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
                                 TrainBoxState::Achieve,
                                 TrainBoxState::Achieve,
                                 true,
                                 0}),
    [](const auto& p) { return std::string(p.param.fixture); });

TEST_F(RunTest, LeavingAJunctionByItsCommonSideJoinsBothRoutes) {
    Load("merge");
    Drag({{3, 2}, {3, 3}, {3, 4}});
    Drag({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    Start();
    // Car 0 passes the junction (3, 2) upwards; its way on is joined when it enters the junction.
    while (Car(0).Index != Vec2i{3, 3} && AnyCarMoving())
        RunFrames(1);
    platform::Spline* fromLeft = TrackCurve({3, 2}, Direction::Left);
    platform::Spline* fromBelow = TrackCurve({3, 2}, Direction::Down);
    platform::SplinePoint* join = TrackCurve({3, 3}, Direction::Down)->point(0);
    for (platform::Spline* route : {fromLeft, fromBelow}) {
        platform::SplinePoint* end = route->point(route->pointCount() - 1);
        ASSERT_NE(end->connection(), nullptr);
        EXPECT_TRUE(end->connection()->Contains(join));
        EXPECT_EQ(end->followUp(), join);
    }
    EXPECT_EQ(fromLeft->point(fromLeft->pointCount() - 1)->connection()->points().size(), 3u);
}

struct DeadEndCase {
    const char* name;
    std::vector<Vec2i> drag;
    Vec2i stopCell;
    bool stopEvent;  // a car that never left its cell stops without one
};

class DeadEndTest : public MotionFixture, public ::testing::WithParamInterface<DeadEndCase> {};

TEST_P(DeadEndTest, CarStopsInTheMiddleOfItsLastPiece) {
    const DeadEndCase& c = GetParam();
    Load("dead_end");
    if (!c.drag.empty()) Drag(c.drag);
    Start();
    const int frames = RunUntilSettled(10.0);
    EXPECT_LT(frames, 600) << "the car never stopped";

    NodeTrain& car = Car(0);
    EXPECT_EQ(car.TrainBoxState, TrainBoxState::NoTrack) << TrainBoxStateName(car.TrainBoxState);
    EXPECT_EQ(car.Index, c.stopCell);
    const glm::vec2 at = BodyCell(0);
    EXPECT_NEAR(at.x, c.stopCell.x, 1e-3f);
    EXPECT_NEAR(at.y, c.stopCell.y, 1e-3f);
    EXPECT_EQ(sounds.back(), "stop Driving0");
    EXPECT_EQ(stops, c.stopEvent ? std::vector<int>{0} : std::vector<int>{});

    // It stays there, silent.
    const std::size_t soundCount = sounds.size();
    RunFrames(120);
    EXPECT_EQ(car.TrainBoxState, TrainBoxState::NoTrack);
    EXPECT_NEAR(BodyCell(0).y, c.stopCell.y, 1e-3f);
    EXPECT_EQ(sounds.size(), soundCount);
    EXPECT_NE(game->Status(), OperatingStatus::Win);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadEndTest,
    ::testing::Values(DeadEndCase{"NothingAhead", {}, {1, 0}, false},
                      DeadEndCase{"OnePiece", {{1, 0}, {1, 1}}, {1, 1}, true},
                      DeadEndCase{"ThreePieces", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, {1, 3}, true},
                      // The last piece turns towards the stone-free edge of the board.
                      DeadEndCase{"EndsInACurve", {{1, 0}, {1, 1}, {0, 1}}, {0, 1}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunTest, ButtonOpensTheRailingAndTheNextCarClosesIt) {
    Load("railing");
    Drag({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}});
    NodeTrack* railing = level().GetTrackNodeByIndex({1, 5});
    ASSERT_FALSE(railing->IsRailingOpen);
    Start();
    RunUntilSettled();

    // Car 0 opened the railing and went through; car 1 closed it behind car 0 and waits before it.
    EXPECT_EQ(signals, 2);
    EXPECT_FALSE(railing->IsRailingOpen);
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve);
    EXPECT_EQ(Car(1).TrainBoxState, TrainBoxState::Pause);
    // The waiting car's model has gone ahead into the railing's cell; its body waits in the cell before.
    EXPECT_EQ(Car(1).Index, (Vec2i{1, 5}));
    EXPECT_NEAR(BodyCell(1).y, 3.5f, 0.05f);
    EXPECT_FALSE(CarView(1)->Controller()->enabled());
    EXPECT_NE(game->Status(), OperatingStatus::Win);
    RunFrames(60);
    EXPECT_NEAR(BodyCell(1).y, 3.5f, 0.05f);
}

struct Signaller : IEventSender {
    void Send(TrackColor color) { DispatchEvent<TrackNodeClickEvent>(color); }
};

TEST_F(RunTest, CarWaitingAtARailingFromTheStartGoesWhenItOpens) {
    Load("railing_ahead");
    Start();
    RunFrames(30);
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Pause);
    EXPECT_NEAR(BodyCell(0).y, 0.0f, 1e-3f);
    EXPECT_EQ(sounds.back(), "stop Driving0");

    Signaller button;
    button.Send(TrackColor::Color_1);  // another colour: nothing happens
    RunFrames(30);
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Pause);

    button.Send(TrackColor::Color_2);
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Moving);
    RunUntilSettled();
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve);
    EXPECT_EQ(game->Status(), OperatingStatus::Win);
    EXPECT_EQ(Count("loop Driving as Driving0"), 2);
}

TEST_F(RunTest, CarMeetingAClosedRailingOnACurveWaitsOnItsCurveAndRunsThroughItWhenItOpens) {
    // (0, 0) and (1, 0) straights to the right, a closed railing curving Left-Up at (2, 0), then up to the
    // exit at (2, 2).
    Load("railing_curve");
    Start();
    RunFrames(90);
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Pause);
    EXPECT_EQ(Car(0).Index, (Vec2i{2, 0}));
    EXPECT_EQ(Car(0).Direction, Direction::Up);
    // The way on is joined to the railing's own curve, entered from the left.
    ASSERT_NE(TrackCurve({2, 0}, Direction::Left), nullptr);
    EXPECT_EQ(CarView(0)->CurrentCurve(), TrackCurve({2, 0}, Direction::Left));
    EXPECT_NEAR(BodyCell(0).x, 1.0f, 0.6f);

    Signaller button;
    button.Send(TrackColor::Color_2);
    RunUntilSettled();
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve) << TrainBoxStateName(Car(0).TrainBoxState);
    EXPECT_EQ(game->Status(), OperatingStatus::Win);
    EXPECT_THAT(cellsVisited[0], ElementsAre(Vec2i{1, 0}, Vec2i{2, 1}, Vec2i{2, 2}));
}

TEST_F(RunTest, TunnelLeadsToThePartnerTunnelOutOfItsMouth) {
    Load("tunnel");
    Start();
    RunUntilSettled();
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve) << TrainBoxStateName(Car(0).TrainBoxState);
    EXPECT_THAT(cellsVisited[0], ElementsAre(Vec2i{1, 0}, Vec2i{3, 2}, Vec2i{3, 3}));
    EXPECT_EQ(Car(0).Direction, Direction::Up);
    EXPECT_EQ(game->Status(), OperatingStatus::Win);
}

struct SwitchCase {
    const char* fixture;
    TrainBoxState state;
    Vec2i stopCell;
    TrackType junction;
};

class SwitchJunctionTest : public MotionFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchJunctionTest, ButtonSwitchesTheJunctionOfItsColourAhead) {
    const SwitchCase& c = GetParam();
    Load(c.fixture);
    Start();
    RunUntilSettled();
    EXPECT_EQ(Car(0).TrainBoxState, c.state) << TrainBoxStateName(Car(0).TrainBoxState);
    EXPECT_EQ(Car(0).Index, c.stopCell);
    EXPECT_EQ(level().GetTrackNodeByIndex({2, 0})->TrackType, c.junction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchJunctionTest,
    ::testing::Values(SwitchCase{"switch_junction", TrainBoxState::Achieve, {2, 2}, TrackType::L_R_U_1},
                      // Unswitched, the junction sends the car straight on, off the board.
                      SwitchCase{
                          "switch_junction_no_button", TrainBoxState::NoTrack, {2, 0}, TrackType::L_R_U_2}),
    [](const auto& p) { return std::string(p.param.fixture); });

// A junction may switch after the car has joined its curve, or while the car is on it: the piece's
// model is rebuilt, and the car carries on along the new route.
class LateSwitchTest : public MotionFixture, public ::testing::WithParamInterface<Vec2i> {};

TEST_P(LateSwitchTest, CarFollowsAJunctionSwitchedUnderIt) {
    Load("switch_junction_no_button");
    Start();
    while (Car(0).Index != GetParam() && AnyCarMoving())
        RunFrames(1);
    ASSERT_EQ(Car(0).Index, GetParam());
    RunFrames(2);
    Signaller button;
    button.Send(TrackColor::Color_1);
    ASSERT_EQ(level().GetTrackNodeByIndex({2, 0})->TrackType, TrackType::L_R_U_1);
    RunUntilSettled();
    EXPECT_EQ(Car(0).TrainBoxState, TrainBoxState::Achieve) << TrainBoxStateName(Car(0).TrainBoxState);
    EXPECT_THAT(cellsVisited[0], ElementsAre(Vec2i{1, 0}, Vec2i{2, 0}, Vec2i{2, 1}, Vec2i{2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LateSwitchTest, ::testing::Values(Vec2i{1, 0}, Vec2i{2, 0}),
                         [](const auto& p) {
                             return p.param.x == 1 ? "BeforeTheJunction" : "OnTheJunction";
                         });

}  // namespace
}  // namespace quillo::test
