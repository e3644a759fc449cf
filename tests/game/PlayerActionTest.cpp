// Player actions as data, applied through the gesture logic and the game controller.

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quillo::test {
namespace {

// Applies player actions, written as plain values, to a loaded board and checks both the returned
// ActionResult and the state that follows. An action passes through the same gesture object that a
// finger uses, so it can be refused while a finger is down. A refused action gives its reason in
// why and leaves the board unchanged. Boards are written as text with the top row first, so the
// last string is row y = 0 and its j is the switchable piece at {0, 0}.
class PlayerActionTest : public GameFixture {};

TEST_F(PlayerActionTest, AScriptOfActionsPlaysALevel) {
    LoadBoard(Board({"...E", "....", "j..."}));
    const std::vector<PlayerAction> script = {
        PlayerAction::DragPath({{1, 0}, {2, 0}, {2, 1}, {3, 1}}), PlayerAction::TapAt({0, 0}),
        PlayerAction::ModeChange(OperatingStatus::Delete),        PlayerAction::TapAt({1, 0}),
        PlayerAction::ModeChange(OperatingStatus::Laying),        PlayerAction::StartRun(),
    };
    for (const PlayerAction& action : script) {
        const ActionResult result = Apply(action);
        EXPECT_TRUE(result.applied) << result.why;
    }
    EXPECT_EQ(TypeAt({0, 0}), TrackType::L_R_D_2);
    EXPECT_EQ(level().GetNodeByIndex({1, 0}), nullptr);
    // The drag enters {2, 0} from the left and leaves upward, then enters {2, 1} from below and
    // leaves to the right, which gives these two bends. Deleting the neighbour at {1, 0} does not
    // reshape the first.
    EXPECT_EQ(TypeAt({2, 0}), TrackType::RotateL_U);
    EXPECT_EQ(TypeAt({2, 1}), TrackType::RotateR_D);
    // One event for the change to Delete and one for the change back to Laying.
    EXPECT_EQ(log.Count("GameStatueChangeEvent"), 2);
    EXPECT_EQ(log.Count("StartMoveEvent"), 1);

    const ActionResult again = Apply(PlayerAction::StartRun());
    EXPECT_FALSE(again.applied);
    EXPECT_EQ(again.why, "the run has already started");
    EXPECT_EQ(log.Count("StartMoveEvent"), 1);
}

TEST_F(PlayerActionTest, PressesThatStayInTheirCellTapUnlessTheyWobble) {
    struct Row {
        const char* name;
        PlayerAction action;
        TrackType after;
    };
    const Row rows[] = {
        {"tap", PlayerAction::TapAt({0, 0}), TrackType::L_R_D_2},
        {"one-cell drag: press and release", PlayerAction::DragPath({{0, 0}}), TrackType::L_R_D_2},
        {"drag through the same cell again: a wobble", PlayerAction::DragPath({{0, 0}, {0, 0}}),
         TrackType::L_R_D_1},
    };
    for (const Row& row : rows) {
        // Reloads the board for each row, because a tap switches the piece and the next row must
        // start from L_R_D_1 again.
        LoadBoard(Board({"...E", "j..."}));
        // The wobble also counts as applied although the piece stays the same: the flag says that
        // the action was carried out, not that the board changed.
        EXPECT_TRUE(Apply(row.action).applied) << row.name;
        EXPECT_EQ(TypeAt({0, 0}), row.after) << row.name;
    }
}

TEST_F(PlayerActionTest, MalformedActionsAreRefusedAndChangeNothing) {
    LoadBoard(Board({"...E", "j..."}));
    struct Row {
        const char* name;
        PlayerAction action;
    };
    // The two malformed taps are built member by member, since TapAt takes exactly one cell.
    const Row rows[] = {
        {"empty drag", PlayerAction::DragPath({})},
        {"tap on two cells", {PlayerAction::Kind::Tap, OperatingStatus::Laying, {{0, 0}, {1, 0}}}},
        {"tap on no cell", {PlayerAction::Kind::Tap, OperatingStatus::Laying, {}}},
        {"the Win mode", PlayerAction::ModeChange(OperatingStatus::Win)},
    };
    for (const Row& row : rows) {
        const ActionResult result = Apply(row.action);
        EXPECT_FALSE(result.applied) << row.name;
        EXPECT_FALSE(result.why.empty()) << row.name;
    }
    // The board is not reloaded between the rows, so these checks cover all the refused actions
    // together.
    EXPECT_EQ(level().UseSteps(), 0);
    EXPECT_EQ(TypeAt({0, 0}), TrackType::L_R_D_1);
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);
}

TEST_F(PlayerActionTest, AGestureIsNotMixedIntoAFingerThatIsDown) {
    LoadBoard(Board({"...E", "j..."}));
    // Pressed on an empty cell away from the switchable piece, so a change at {0, 0} could come
    // only from the applied tap.
    gesture.Down(0, {2, 0});  // a finger already on the board
    EXPECT_FALSE(Apply(PlayerAction::TapAt({0, 0})).applied);
    gesture.Up(0, {2, 0});
    EXPECT_EQ(TypeAt({0, 0}), TrackType::L_R_D_1);
    EXPECT_TRUE(Apply(PlayerAction::TapAt({0, 0})).applied);
    EXPECT_EQ(TypeAt({0, 0}), TrackType::L_R_D_2);
}

}  // namespace
}  // namespace quillo::test
