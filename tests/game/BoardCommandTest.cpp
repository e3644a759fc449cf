// The board commands: every refusal changes nothing and raises nothing, the check of a change promises
// exactly what its execution does, and the mouse reaches the board through the same commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameFixture.h"
#include "gameplay/core/BoardCommands.h"
#include "gameplay/core/Routing.h"
#include "gameplay/input/MouseTouchListening.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRoot.h"

namespace quillo::test {
namespace {

using C = BoardCommand;
using R = CommandRefusal;
using D = Direction;

using T = TrackType;

// An event about a piece as the log below writes it: what, the cell, the shape at the time.
std::string PieceEvent(const char* what, Vec2i cell, TrackType type) {
    // The shape is written as its enum number when the event arrives, so a later reshape adds a
    // new line and leaves this one alone.
    return std::string(what) + " " + CellText(cell) + " shape " + std::to_string(static_cast<int>(type));
}

// Every event the board and the controller raise about the board and the play state, in order.
struct BoardEventLog {
    std::vector<std::string> events;
    // The handlers capture this, so a log has to stay where it was built. Declared after events,
    // the subscriber is destroyed before the vector its handlers write to.
    EventSubscriber subscriber;

    BoardEventLog() {
        auto piece = [this](const char* what, const NodeTrack* p) {
            events.push_back(PieceEvent(what, p->Index, p->TrackType));
        };
        subscriber.Subscribe<TrackNumberChangeEvent>(
            [this](TrackNumberChangeEvent&) { events.emplace_back("budget changed"); });
        subscriber.Subscribe<TrackLaidEvent>([piece](TrackLaidEvent& e) { piece("laid", e.Piece()); });
        subscriber.Subscribe<TrackReshapedEvent>(
            [piece](TrackReshapedEvent& e) { piece("reshaped", e.Piece()); });
        subscriber.Subscribe<TrackSwitchedEvent>(
            [piece](TrackSwitchedEvent& e) { piece("switched", e.Piece()); });
        subscriber.Subscribe<TrackRailingChangedEvent>(
            [piece](TrackRailingChangedEvent& e) { piece("railing", e.Piece()); });
        // The cast from the event's node is unchecked: it counts on the removed node being a
        // NodeTrack that is still readable while the event is handled.
        subscriber.Subscribe<TrackDeletedEvent>(
            [piece](TrackDeletedEvent& e) { piece("removed", static_cast<const NodeTrack*>(e.Node())); });
        subscriber.Subscribe<GameStatueChangeEvent>(
            [this](GameStatueChangeEvent&) { events.emplace_back("mode changed"); });
        subscriber.Subscribe<StartMoveEvent>([this](StartMoveEvent&) { events.emplace_back("run started"); });
    }
};

// What a command can change: every cell, the counters and the play state.
std::string Snapshot(GameManager& game) {
    std::string text = "mode " + std::to_string(static_cast<int>(game.Status())) +
                       (game.IsMoveing() ? " running" : " still");
    const Level* level = game.Level();
    if (level == nullptr) return text + " no board";
    text += " budget " + std::to_string(level->TrackNumber()) + " props " +
            std::to_string(level->PropTrackUsing()) + " steps " + std::to_string(level->UseSteps()) +
            " laid " + std::to_string(level->AddTrackTimes()) + "\n";
    // Rows run from the highest y down, the order of the strings given to Board, so a failed
    // comparison prints the board upright.
    for (std::int32_t y = level->MapSize().y - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < level->MapSize().x; ++x) {
            const NodeBase* node = level->GetNodeByIndex({x, y});
            // The cast gives null both for an empty cell and for a node that is not track; the
            // else branch tells the two apart.
            if (const auto* piece = dynamic_cast<const NodeTrack*>(node)) {
                text += std::to_string(static_cast<int>(piece->TrackType)) + (piece->IsPropTrack ? "*" : "") +
                        (piece->IsFixed ? "!" : "") + " ";
            } else {
                text += node != nullptr ? "# " : ". ";
            }
        }
        text += "\n";
    }
    return text;
}

class BoardCommandTest : public GameFixture {
protected:
    // y = 2: empty but for the exit; y = 1: loose straight, fixed straight, stone; y = 0: a loose
    // junction and a laid prop piece at (4, 0).
    void LoadTestBoard(std::int32_t railNum = 10, std::int32_t bag = 2) {
        // The bag is the prop supply, and the prop piece laid below uses one of it: a bag of 2
        // leaves one prop, a bag of 1 leaves none.
        records.bagTrackNumber = bag;
        LoadBoard(Board({"....E", "v|#..", "j...."}), railNum);
        // In prop mode the piece is charged to the bag and not to railNum, so this set-up also
        // works with a budget of 0.
        game->ChangeOperatingMode(OperatingStatus::UsingProp);
        ASSERT_NE(level().AddTrack({4, 0}, TrackType::VerticalTrack, false), nullptr);
        game->ChangeOperatingMode(OperatingStatus::Laying);
        sounds.clear();
    }
};

// Each row runs Check and then Execute on the same state and expects the same refusal from both;
// the comparisons at the end cover the two calls together.
TEST_F(BoardCommandTest, ARefusedCommandChangesNothingAndRaisesNothing) {
    struct Row {
        const char* name;
        std::function<void()> setUp;
        BoardCommand command;
        CommandRefusal why;
    };
    // Returns a closure instead of switching at once, since the table is built before a board is
    // loaded. Capturing m by value lets it outlive this call.
    auto mode = [this](OperatingStatus m) { return [this, m] { game->ChangeOperatingMode(m); }; };
    auto nothing = [] {};
    // Cells are {x, y} on a board of 5 by 3, with y = 0 in the last string. So {5, 0} is one past
    // the right edge and {0, -1} one row below the board. The exit at {4, 2} counts as a fixed
    // piece, which is why removing it gives FixedPiece.
    const Row rows[] = {
        {"no board", [this] { game->Clear(); }, C::Lay({3, 0}, TrackType::VerticalTrack), R::NoBoard},
        {"start without a board", [this] { game->Clear(); }, C::Start(), R::NoBoard},
        {"lay after the start", [this] { game->TrainBoxMove(); }, C::Lay({3, 0}, TrackType::VerticalTrack),
         R::RunStarted},
        {"switch after the start", [this] { game->TrainBoxMove(); }, C::Switch({0, 0}), R::RunStarted},
        {"start twice", [this] { game->TrainBoxMove(); }, C::Start(), R::RunStarted},
        {"lay off the board", nothing, C::Lay({5, 0}, TrackType::VerticalTrack), R::OffBoard},
        {"link off the board", nothing, C::Link({0, -1}, D::Up), R::OffBoard},
        {"remove off the board", mode(OperatingStatus::Delete), C::Remove({-1, 2}), R::OffBoard},
        {"lay on a stone", nothing, C::Lay({2, 1}, TrackType::VerticalTrack), R::CellTaken},
        {"lay on a piece", nothing, C::Lay({0, 1}, TrackType::VerticalTrack), R::CellTaken},
        {"link an empty cell", nothing, C::Link({3, 0}, D::Left), R::EmptyCell},
        {"switch an empty cell", nothing, C::Switch({3, 0}), R::EmptyCell},
        {"remove from an empty cell", mode(OperatingStatus::Delete), C::Remove({3, 0}), R::EmptyCell},
        {"link a stone", nothing, C::Link({2, 1}, D::Up), R::NotTrack},
        {"remove a stone", mode(OperatingStatus::Delete), C::Remove({2, 1}), R::NotTrack},
        {"link a fixed piece", nothing, C::Link({1, 1}, D::Left), R::FixedPiece},
        {"switch a fixed piece", nothing, C::Switch({1, 1}), R::FixedPiece},
        {"remove a fixed piece", mode(OperatingStatus::Delete), C::Remove({4, 2}), R::FixedPiece},
        {"switch a straight", nothing, C::Switch({0, 1}), R::NotJunction},
        {"link towards an exit the piece has", nothing, C::Link({0, 1}, D::Up), R::AlreadyLinked},
        {"link towards no side", nothing, C::Link({0, 1}, D::None), R::AlreadyLinked},
        {"lay in delete mode", mode(OperatingStatus::Delete), C::Lay({3, 0}, TrackType::VerticalTrack),
         R::WrongToolMode},
        {"link in delete mode", mode(OperatingStatus::Delete), C::Link({0, 1}, D::Right), R::WrongToolMode},
        {"switch in delete mode", mode(OperatingStatus::Delete), C::Switch({0, 0}), R::WrongToolMode},
        {"remove in laying mode", nothing, C::Remove({0, 1}), R::WrongToolMode},
        {"lay with the budget used up", [this] { LoadTestBoard(0); },
         C::Lay({3, 0}, TrackType::VerticalTrack), R::BudgetEmpty},
        {"lay with the props used up",
         [this] {
             // The mode is changed directly because the Mode command is itself refused once the
             // supply is empty, as the next row checks.
             LoadTestBoard(10, 1);
             game->ChangeOperatingMode(OperatingStatus::UsingProp);
         },
         C::Lay({3, 0}, TrackType::VerticalTrack), R::PropSupplyEmpty},
        {"the prop tool with the props used up", [this] { LoadTestBoard(10, 1); },
         C::Mode(OperatingStatus::UsingProp), R::PropSupplyEmpty},
        {"the Win mode", nothing, C::Mode(OperatingStatus::Win), R::NotATool},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadTestBoard();
        row.setUp();
        // The snapshot, the sounds and the log are taken after setUp, so its own mode changes and
        // reloads are not blamed on the command.
        const std::string before = Snapshot(*game);
        const std::vector<std::string> soundsBefore = sounds;
        BoardEventLog raised;

        const CommandResult check = game->Check(row.command);
        EXPECT_EQ(check.outcome, CommandOutcome::Refused);
        EXPECT_EQ(check.refusal, row.why) << RefusalText(check.refusal);
        const CommandResult done = game->Execute(row.command);
        EXPECT_EQ(done.outcome, CommandOutcome::Refused);
        EXPECT_EQ(done.refusal, row.why) << RefusalText(done.refusal);
        EXPECT_EQ(done.cost, CommandCost{});

        EXPECT_EQ(Snapshot(*game), before);
        EXPECT_TRUE(raised.events.empty()) << testing::PrintToString(raised.events);
        EXPECT_EQ(sounds, soundsBefore);
    }
}

// Ties together, for each row, the cost Check announces, the cost Execute reports and the change
// in the level's own counters.
TEST_F(BoardCommandTest, ACheckPromisesWhatTheExecutionCharges) {
    struct Row {
        const char* name;
        OperatingStatus mode;
        BoardCommand command;
        CommandOutcome outcome;
        // Positive amounts are taken and negative ones given back: {1, 0} uses one rail of the
        // budget, {0, -1} returns one prop.
        CommandCost cost;
        std::vector<std::string> events;
    };
    // Laying raises the budget event before the laid event, even when a prop is used, while
    // removal raises only the removed event. A link reports the shape after the change: the
    // vertical straight at {0, 1} linked to the right is logged as horizontal.
    const Row rows[] = {
        {"lay from the budget",
         OperatingStatus::Laying,
         C::Lay({3, 0}, TrackType::HorizontalTrack),
         CommandOutcome::Changed,
         {1, 0},
         {"budget changed", PieceEvent("laid", {3, 0}, T::HorizontalTrack)}},
        {"lay from the props",
         OperatingStatus::UsingProp,
         C::Lay({3, 0}, TrackType::VerticalTrack),
         CommandOutcome::Changed,
         {0, 1},
         {"budget changed", PieceEvent("laid", {3, 0}, T::VerticalTrack)}},
        {"remove an ordinary piece",
         OperatingStatus::Delete,
         C::Remove({0, 1}),
         CommandOutcome::Changed,
         {-1, 0},
         {PieceEvent("removed", {0, 1}, T::VerticalTrack)}},
        {"remove a prop piece",
         OperatingStatus::Delete,
         C::Remove({4, 0}),
         CommandOutcome::Changed,
         {0, -1},
         {PieceEvent("removed", {4, 0}, T::VerticalTrack)}},
        {"link towards a side",
         OperatingStatus::Laying,
         C::Link({0, 1}, D::Right),
         CommandOutcome::Changed,
         {0, 0},
         {PieceEvent("reshaped", {0, 1}, T::HorizontalTrack)}},
        {"link while laying props",
         OperatingStatus::UsingProp,
         C::Link({0, 0}, D::Up),
         CommandOutcome::Changed,
         {0, 0},
         {PieceEvent("reshaped", {0, 0}, T::VerticalTrack)}},
        {"switch a junction",
         OperatingStatus::Laying,
         C::Switch({0, 0}),
         CommandOutcome::Changed,
         {0, 0},
         {PieceEvent("switched", {0, 0}, T::L_R_D_2)}},
        {"a tool mode",
         OperatingStatus::Laying,
         C::Mode(OperatingStatus::Delete),
         CommandOutcome::UiOnly,
         {0, 0},
         {"mode changed"}},
        {"the mode already on",
         OperatingStatus::Delete,
         C::Mode(OperatingStatus::Delete),
         CommandOutcome::UiOnly,
         {0, 0},
         {}},
        {"start", OperatingStatus::Laying, C::Start(), CommandOutcome::Changed, {0, 0}, {"run started"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadTestBoard();
        game->ChangeOperatingMode(row.mode);
        const std::string before = Snapshot(*game);
        const std::int32_t budget = level().TrackNumber();
        const std::int32_t props = level().PropTrackUsing();
        BoardEventLog raised;

        const CommandResult check = game->Check(row.command);
        EXPECT_EQ(Snapshot(*game), before) << "the check changed the board";
        EXPECT_TRUE(raised.events.empty()) << "the check raised events";
        EXPECT_EQ(check.outcome, row.outcome);
        EXPECT_EQ(check.cost, row.cost);

        const CommandResult done = game->Execute(row.command);
        EXPECT_EQ(done.outcome, check.outcome);
        EXPECT_EQ(done.cost, check.cost);
        // TrackNumber counts what is left and PropTrackUsing what is in use, hence the opposite
        // subtractions. Laying from a budget of 10 gives 10 - 9 = 1; removing the single prop
        // piece gives 0 - 1 = -1.
        EXPECT_EQ(budget - level().TrackNumber(), check.cost.budget);
        EXPECT_EQ(level().PropTrackUsing() - props, check.cost.props);
        EXPECT_EQ(raised.events, row.events);
    }
}

// One script of gestures played twice on the same board: once as pointer events on the screen (camera
// ray, touch area, gesture logic, game controller), once as the commands the gestures stand for, built
// here from the cells. Boards and event sequences must match.
class MouseAndCommandsTest : public GameFixture {
protected:
    // Builds the chain a pointer event passes through. The game gets its roots here, before a test
    // loads a board, and the listener works on that same game.
    MouseAndCommandsTest() {
        platform::Scene& scene = context.Runtime().scene();
        platform::SceneObject* eye = scene.CreateObject("Main Camera");
        eye->SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<platform::Camera>();
        GameRoots roots;
        roots.controlAreaRoot = scene.CreateObject("ControlArea");
        roots.elementRoot = scene.CreateObject("Element");
        game->Init(roots);
        ui = &platform::ui::UIRoot::Get(scene);
        listener = scene.CreateObject("TouchArea")->AddComponent<MouseTouchListening>(*game);
    }

    // With mode set, cells stays empty and both players return before reading it. Otherwise it
    // needs at least one entry, because they call front() or back(), and consecutive cells must be
    // neighbours for Side.
    struct Gesture {
        std::vector<Vec2i> cells;  // one cell and tap: a tap
        bool tap = false;
        std::optional<OperatingStatus> mode;  // a tool button instead
    };

    static MapInfo TestBoard() { return Board({"....E", ".....", "...#.", "j...."}); }
    // The order matters, as later gestures build on earlier ones: the second drag crosses {1, 2}
    // from the first, and the last starts on {3, 0} from the third and ends on {4, 2} from the
    // second.
    static std::vector<Gesture> Script() {
        return {
            {{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}}},  // turns
            {{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},  // through a laid piece
            {{{3, 0}, {3, 1}}},                          // into the stone
            {{{0, 0}}, true},                            // switches the junction
            {{}, false, OperatingStatus::Delete},
            {{{2, 0}, {2, 1}, {3, 1}}},  // removes two pieces and skips the stone
            {{{1, 1}}, true},            // removes by tap
            {{}, false, OperatingStatus::Laying},
            {{{3, 0}, {4, 0}, {4, 1}, {4, 2}}},
        };
    }

    glm::vec2 ScreenOf(Vec2i cell) { return listener->Screen().ScreenOf(cell); }

    void PlayWithTheMouse(const Gesture& g) {
        if (g.mode) {
            ASSERT_TRUE(PressToolButton(*g.mode, *game).applied);
            return;
        }
        // Each cell is one pointer sample with the button held: the first is the press, the rest
        // are the drag.
        for (Vec2i cell : g.cells)
            ui->pointer().Process({ScreenOf(cell), true});
        // The release ends the gesture; without it the next one would continue the same press.
        ui->pointer().Process({ScreenOf(g.cells.back()), false});
    }

    // A repeated, diagonal or distant cell matches no direction. That records a failure and lets
    // the script go on, since a fatal ASSERT cannot be used in a function returning a value.
    static D Side(Vec2i from, Vec2i to) {
        for (D d : {D::Left, D::Right, D::Up, D::Down})
            if (from + routing::Step(d) == to) return d;
        ADD_FAILURE() << "not neighbours";
        return D::None;
    }

    // What a gesture means for the board, written out from its cells.
    void PlayAsCommands(const Gesture& g) {
        if (g.mode) {
            game->Execute(C::Mode(*g.mode));
            return;
        }
        const bool deleting = game->Status() == OperatingStatus::Delete;
        const Vec2i first = g.cells.front();
        if (deleting) {
            game->Execute(C::Remove(first));
        } else if (level().GetNodeByIndex(first) == nullptr) {
            // The vertical shape is only a starting point that the Link on prev may turn: {0, 2}
            // is laid vertical, then linked right towards {1, 2}. A drag starting on an existing
            // piece lays nothing here.
            game->Execute(C::Lay(first, TrackType::VerticalTrack));
        }
        if (g.tap && !deleting) game->Execute(C::Switch(first));
        for (size_t i = 1; i < g.cells.size(); ++i) {
            const Vec2i prev = g.cells[i - 1], cell = g.cells[i];
            const D d = Side(prev, cell);
            if (deleting) {
                // The result is ignored: a stone refuses the removal and the drag moves on to the
                // next cell.
                game->Execute(C::Remove(cell));
                continue;
            }
            // An occupied cell is linked back to where the drag came from: moving right into {1,
            // 2} links its left side. The stone at {3, 1} lands here too; its Link is refused, and
            // the vertical piece at {3, 0} already has the upward exit, so nothing changes.
            if (level().GetNodeByIndex(cell) != nullptr) {
                game->Execute(C::Link(cell, routing::Opposite(d)));
            } else if (game->Execute(C::Lay(cell, d == D::Left || d == D::Right ? TrackType::HorizontalTrack
                                                                                : TrackType::VerticalTrack))
                           .Refused()) {
                // With no piece laid, prev must not be turned towards the empty cell.
                continue;
            }
            // Comes after the new cell is laid or linked. Event order is part of the comparison,
            // so swapping these steps would break the match even if the boards came out equal.
            game->Execute(C::Link(prev, d));
        }
    }

    platform::Camera* camera = nullptr;
    platform::ui::UIRoot* ui = nullptr;
    MouseTouchListening* listener = nullptr;
};

TEST_F(MouseAndCommandsTest, TheMouseAndTheCommandsItStandsForGiveTheSameBoardAndEvents) {
    std::string boards[2];
    std::vector<std::string> runEvents[2];
    for (int run = 0; run < 2; ++run) {
        // Both runs start from a freshly loaded board, and the log is created afterwards so that
        // loading leaves no events in it.
        LoadBoard(TestBoard());
        BoardEventLog boardLog;
        for (const Gesture& g : Script()) {
            if (run == 0) {
                PlayWithTheMouse(g);
            } else {
                PlayAsCommands(g);
            }
        }
        boards[run] = Snapshot(*game);
        runEvents[run] = boardLog.events;
        EXPECT_EQ(listener->Gesture().FingersDown(), 0u);
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(runEvents[0], runEvents[1]);
    // The script did lay, reshape, switch and remove.
    for (const char* what : {"laid", "reshaped", "switched", "removed"}) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_TRUE(std::any_of(runEvents[0].begin(), runEvents[0].end(), [what](const std::string& e) {
            return e.rfind(what, 0) == 0;
        })) << what;
    }
}

// Goes from cell to screen point and back, a round trip the mouse run above depends on.
TEST_F(MouseAndCommandsTest, EveryCellIsFoundWhereAutoplayPointsTheMouse) {
    LoadBoard(TestBoard());
    const BoardScreen screen = listener->Screen();
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 4; ++y) {
            // The expected value is an optional too, so a point that hits no cell fails the
            // comparison instead of being dereferenced.
            EXPECT_EQ(screen.CellAt(screen.ScreenOf({x, y})), std::optional<Vec2i>(Vec2i(x, y)))
                << CellText({x, y});
        }
    }
}

}  // namespace
}  // namespace quillo::test
