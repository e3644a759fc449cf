// Undo: each gesture or tap is one step, and taking it back leaves the board, the budget and the prop
// supply as they were before it, down to the order of a piece's exits and its place among the nodes.
// The counters behind analytics only grow: an undone lay counts as a removal, a piece put back as laid.

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "gameplay/core/BoardCommands.h"
#include "gameplay/core/UndoHistory.h"

namespace quillo::test {
namespace {

// Everything an undo must give back: the budget, the props in use and every node in its order, with
// all of a piece's state and whether the cell map points at it.
std::string BoardState(const Level& level) {
    std::string text = "budget " + std::to_string(level.TrackNumber()) + " props " +
                       std::to_string(level.PropTrackUsing()) + " used " +
                       std::to_string(level.UsedTrackNumber()) + " stars " +
                       std::to_string(level.CalculateStarNumber()) + "\n";
    for (const auto& node : level.Nodes()) {
        text += CellText(node->Index);
        if (const auto* piece = dynamic_cast<const NodeTrack*>(node.get())) {
            const PieceState s = PieceState::Of(*piece);
            text += " type " + std::to_string(static_cast<int>(s.type)) + " exits";
            for (Direction d : s.exits)
                text += " " + std::to_string(static_cast<int>(d));
            text += " fn " + std::to_string(static_cast<int>(s.function)) + " tunnel " +
                    std::to_string(static_cast<int>(s.tunnel)) + " colour " +
                    std::to_string(static_cast<int>(s.color)) + (s.railingOpen ? " open" : "") +
                    (s.fixed ? " fixed" : "") + (s.prop ? " prop" : "");
        } else {
            text += " stone";
        }
        text += level.GetNodeByIndex(node->Index) == node.get() ? " in map\n" : " hidden\n";
    }
    return text;
}

class UndoTest : public GameFixture {
protected:
    // y = 2: empty but for the exit; y = 1: a loose straight and a stone; y = 0: a loose junction and a
    // prop piece at (4, 0).
    void LoadUndoBoard() {
        records.bagTrackNumber = 3;
        LoadBoard(Board({"....E", "v..#.", "j...."}), 10);
        game->ChangeOperatingMode(OperatingStatus::UsingProp);
        ASSERT_NE(level().AddTrack({4, 0}, TrackType::VerticalTrack, false), nullptr);
        game->ChangeOperatingMode(OperatingStatus::Laying);
        game->Commands().ForgetHistory();
    }

    CommandResult Undo() { return game->Execute(BoardCommand::Undo()); }
};

TEST_F(UndoTest, EachGestureIsUndoneToTheBoardBeforeIt) {
    struct Row {
        const char* name;
        OperatingStatus mode;
        PlayerAction gesture;
        CommandCost undoCost;   // what the undo gives back (negative) or charges again
        std::int32_t presence;  // pieces the undo takes off or puts back
        std::int32_t putBack;   // of those, pieces put back
    };
    using M = OperatingStatus;
    const Row rows[] = {
        {"lay one piece", M::Laying, PlayerAction::DragPath({{2, 0}}), {-1, 0}, 1, 0},
        {"a drag lays and links a line",
         M::Laying,
         PlayerAction::DragPath({{0, 2}, {1, 2}, {2, 2}, {3, 2}}),
         {-4, 0},
         4,
         0},
        {"a drag reshapes the loose piece it starts from",
         M::Laying,
         PlayerAction::DragPath({{0, 1}, {1, 1}, {1, 0}}),
         {-2, 0},
         2,
         0},
        {"a drag into a loose piece reshapes it",
         M::Laying,
         PlayerAction::DragPath({{1, 1}, {0, 1}}),
         {-1, 0},
         1,
         0},
        {"a drag through a junction reshapes it",
         M::Laying,
         PlayerAction::DragPath({{1, 1}, {1, 0}, {0, 0}}),
         {-2, 0},
         2,
         0},
        {"a tap switches a junction", M::Laying, PlayerAction::TapAt({0, 0}), {0, 0}, 0, 0},
        {"a tap in delete mode removes a piece", M::Delete, PlayerAction::TapAt({0, 1}), {1, 0}, 1, 1},
        {"a delete drag removes several pieces",
         M::Delete,
         PlayerAction::DragPath({{0, 1}, {0, 0}}),
         {2, 0},
         2,
         2},
        {"a prop lay", M::UsingProp, PlayerAction::DragPath({{2, 0}, {3, 0}}), {0, -2}, 2, 0},
        {"removing a prop piece", M::Delete, PlayerAction::TapAt({4, 0}), {0, 1}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadUndoBoard();
        game->ChangeOperatingMode(row.mode);
        const std::string before = BoardState(level());
        ASSERT_TRUE(Apply(row.gesture).applied);
        const std::string after = BoardState(level());
        ASSERT_NE(after, before) << "the gesture changed nothing";
        const std::int32_t steps = level().UseSteps(), laid = level().AddTrackTimes();

        EXPECT_EQ(game->Check(BoardCommand::Undo()).cost, row.undoCost);
        const CommandResult undone = Undo();
        ASSERT_TRUE(undone.Changes()) << RefusalText(undone.refusal);
        EXPECT_EQ(undone.cost, row.undoCost);
        EXPECT_EQ(BoardState(level()), before);
        EXPECT_EQ(level().UseSteps(), steps + row.presence);
        EXPECT_EQ(level().AddTrackTimes(), laid + row.putBack);
        EXPECT_EQ(Undo().refusal, CommandRefusal::NothingToUndo);
    }
}

TEST_F(UndoTest, StepsAreUndoneNewestFirstOneGestureAtATime) {
    LoadUndoBoard();
    const std::string start = BoardState(level());
    Drag({{1, 2}, {2, 2}});
    const std::string afterFirst = BoardState(level());
    Tap({0, 0});
    const std::string afterSecond = BoardState(level());
    game->ChangeOperatingMode(OperatingStatus::Delete);
    Drag({{1, 2}, {2, 2}});
    ASSERT_NE(BoardState(level()), afterSecond);

    ASSERT_TRUE(Undo().Changes());
    EXPECT_EQ(BoardState(level()), afterSecond);
    ASSERT_TRUE(Undo().Changes());
    EXPECT_EQ(BoardState(level()), afterFirst);
    ASSERT_TRUE(Undo().Changes());
    EXPECT_EQ(BoardState(level()), start);
    EXPECT_EQ(Undo().refusal, CommandRefusal::NothingToUndo);
}

TEST_F(UndoTest, AGestureThatChangesNothingLeavesNoStep) {
    LoadUndoBoard();
    Drag({{1, 2}});
    const std::string laid = BoardState(level());
    Tap({3, 1});  // a stone: nothing happens
    Tap({1, 2});  // a straight: no switch
    EXPECT_EQ(game->Commands().History().Steps(), 1u);
    ASSERT_TRUE(Undo().Changes());
    EXPECT_NE(BoardState(level()), laid);
    EXPECT_EQ(game->Commands().History().Steps(), 0u);
}

TEST_F(UndoTest, RefusedAfterTheStartAndForgottenWithTheBoard) {
    LoadUndoBoard();
    Drag({{1, 2}, {2, 2}});
    game->TrainBoxMove();
    const std::string running = BoardState(level());
    EXPECT_EQ(Undo().refusal, CommandRefusal::RunStarted);
    EXPECT_EQ(BoardState(level()), running);
    const ActionResult pressed = Apply(PlayerAction::UndoStep());
    EXPECT_FALSE(pressed.applied);
    EXPECT_EQ(pressed.why, RefusalText(CommandRefusal::RunStarted));

    // A new board starts with nothing to take back.
    LoadUndoBoard();
    EXPECT_EQ(Undo().refusal, CommandRefusal::NothingToUndo);
    game->Clear();
    EXPECT_EQ(Undo().refusal, CommandRefusal::NoBoard);
}

TEST_F(UndoTest, APieceBroughtBackIsShownAgain) {
    LoadUndoBoard();
    game->ChangeOperatingMode(OperatingStatus::Delete);
    Tap({0, 1});
    log.calls.clear();
    ASSERT_TRUE(Apply(PlayerAction::UndoStep()).applied);
    EXPECT_EQ(log.Count("LevelView.LoadNode (0, 1)"), 1);
}

}  // namespace
}  // namespace quillo::test
