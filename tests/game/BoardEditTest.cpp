// The game controller's board rules, fed through the gesture logic as the hand would: drags that lay,
// turn and join track, the budget, stones and fixed pieces, delete mode, taps that switch, the prop
// supply, tool modes, and input after the start.

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quillo::test {
namespace {

using T = TrackType;

class BoardEditTest : public GameFixture {};

TEST_F(BoardEditTest, DragAlongARowLaysAChainOfStraights) {
    LoadBoard(Board({"....E", "....."}));
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});

    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(TypeAt({x, 0}), T::HorizontalTrack) << x;
    EXPECT_EQ(level().TrackNumber(), 6);
    EXPECT_EQ(level().UseSteps(), 4);
    EXPECT_EQ(level().AddTrackTimes(), 4);
    // Every laid piece gets its view, in the order laid.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"LevelView.LoadNode (0, 0)", "LevelView.LoadNode (1, 0)",
                                        "LevelView.LoadNode (2, 0)", "LevelView.LoadNode (3, 0)"}));
    EXPECT_EQ(sounds, std::vector<std::string>(4, "RailPaved"));
}

TEST_F(BoardEditTest, TurnsOfThePathBecomeCurves) {
    struct Row {
        const char* name;
        std::vector<Vec2i> path;
        std::vector<std::pair<Vec2i, T>> shapes;
    };
    const Row rows[] = {
        {"straight up", {{0, 0}, {0, 1}, {0, 2}}, {{{0, 0}, T::VerticalTrack}, {{0, 1}, T::VerticalTrack}}},
        {"right then up then right",
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
         {{{0, 0}, T::HorizontalTrack},
          {{1, 0}, T::RotateL_U},
          {{1, 1}, T::RotateR_D},
          {{2, 1}, T::HorizontalTrack}}},
        {"down then left", {{1, 2}, {1, 1}, {0, 1}}, {{{1, 2}, T::VerticalTrack}, {{1, 1}, T::RotateL_U}}},
        {"up then left", {{2, 0}, {2, 1}, {1, 1}}, {{{2, 1}, T::RotateL_D}, {{1, 1}, T::HorizontalTrack}}},
    };
    for (const Row& row : rows) {
        LoadBoard(Board({"....E", ".....", "....."}));
        Drag(row.path);
        for (const auto& [cell, type] : row.shapes)
            EXPECT_EQ(TypeAt(cell), type) << row.name << " at " << CellText(cell);
    }
}

TEST_F(BoardEditTest, CrossingAPieceThatPointsBackMakesAJunctionWithoutSpendingBudget) {
    LoadBoard(Board({"....E", ".....", "....."}));
    Drag({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(level().TrackNumber(), 7);

    // From above into the middle piece: it keeps both neighbours and gains the exit back up.
    Drag({{1, 1}, {1, 0}});
    EXPECT_EQ(TypeAt({1, 0}), T::L_R_U_1);
    EXPECT_EQ(TypeAt({1, 1}), T::VerticalTrack);
    EXPECT_EQ(level().TrackNumber(), 6);
    EXPECT_EQ(level().AddTrackTimes(), 4);
}

TEST_F(BoardEditTest, ADragStopsWhereTheBudgetRunsOut) {
    LoadBoard(Board({"......E", "......."}), 3);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});

    EXPECT_EQ(TypeAt({0, 0}), T::HorizontalTrack);
    EXPECT_EQ(TypeAt({1, 0}), T::HorizontalTrack);
    EXPECT_EQ(TypeAt({2, 0}), T::HorizontalTrack);  // not turned towards the cell it could not fill
    EXPECT_EQ(level().GetNodeByIndex({3, 0}), nullptr);
    EXPECT_EQ(level().GetNodeByIndex({4, 0}), nullptr);
    EXPECT_EQ(level().TrackNumber(), 0);
}

TEST_F(BoardEditTest, ADragIntoAStoneOrAFixedPieceTurnsThePreviousPieceTowardsIt) {
    struct Row {
        const char* name;
        MapInfo board;
    };
    // The obstacle sits at (1, 0); the drag comes down column 0 and turns right into it.
    const Row rows[] = {{"stone", Board({"....E", "v....", ".#..."})},
                        {"fixed piece", Board({"....E", "v....", ".|..."})}};
    for (const Row& row : rows) {
        LoadBoard(row.board);
        const NodeBase* obstacle = level().GetNodeByIndex({1, 0});
        Drag({{0, 1}, {0, 0}, {1, 0}});

        EXPECT_EQ(TypeAt({0, 0}), T::RotateR_U) << row.name;  // points up to (0, 1) and right at (1, 0)
        EXPECT_EQ(level().GetNodeByIndex({1, 0}), obstacle) << row.name;
        if (const NodeTrack* fixed = TrackAt({1, 0})) {
            EXPECT_EQ(fixed->TrackType, T::VerticalTrack) << row.name;
        }
        EXPECT_EQ(level().AddTrackTimes(), 1) << row.name;
    }
}

TEST_F(BoardEditTest, ADragOutOfACarsFixedPieceLeavesItAlone) {
    MapInfo map = Board({"....E", "|...."});
    map.TrainsInMap.push_back({{0, 0}, Direction::Up, 0});
    LoadBoard(map);
    Drag({{0, 0}, {1, 0}, {2, 0}});

    EXPECT_EQ(TypeAt({0, 0}), T::VerticalTrack);
    EXPECT_EQ(TypeAt({1, 0}), T::HorizontalTrack);
    EXPECT_EQ(TypeAt({2, 0}), T::HorizontalTrack);
    EXPECT_EQ(level().TrackNumber(), 8);
}

TEST_F(BoardEditTest, DeleteModeRemovesLoosePiecesAlongTheDragAndNeverLays) {
    LoadBoard(Board({"hh|hE."}));
    game->ChangeOperatingMode(OperatingStatus::Delete);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});

    EXPECT_EQ(level().GetNodeByIndex({0, 0}), nullptr);  // removed on finger down
    EXPECT_EQ(level().GetNodeByIndex({1, 0}), nullptr);
    EXPECT_EQ(level().GetNodeByIndex({3, 0}), nullptr);
    EXPECT_EQ(TypeAt({2, 0}), T::VerticalTrack);  // fixed: neither removed nor reshaped
    EXPECT_EQ(TypeAt({4, 0}), T::VerticalTrack);  // the exit piece is fixed
    EXPECT_EQ(level().GetNodeByIndex({5, 0}), nullptr);
    EXPECT_EQ(level().AddTrackTimes(), 0);
    // Map pieces that are not fixed count as ordinary: removing them adds to the budget.
    EXPECT_EQ(level().TrackNumber(), 13);
    EXPECT_EQ(sounds, std::vector<std::string>(3, "Shovel"));
}

TEST_F(BoardEditTest, TapsSwitchLooseJunctionsAndDeleteInDeleteMode) {
    struct Row {
        const char* name;
        OperatingStatus mode;
        Vec2i cell;
        std::optional<T> after;  // nothing: the cell is empty afterwards
    };
    // Board: loose junction (0, 0), fixed junction (1, 0), stone (2, 0), loose straight (3, 0).
    const Row rows[] = {
        {"loose junction", OperatingStatus::Laying, {0, 0}, T::L_R_D_2},
        {"fixed junction", OperatingStatus::Laying, {1, 0}, T::L_R_D_1},
        {"loose straight", OperatingStatus::Laying, {3, 0}, T::HorizontalTrack},
        {"loose junction, delete mode", OperatingStatus::Delete, {0, 0}, std::nullopt},
        {"fixed junction, delete mode", OperatingStatus::Delete, {1, 0}, T::L_R_D_1},
        {"loose straight, delete mode", OperatingStatus::Delete, {3, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        LoadBoard(Board({"....E", "jJ#h."}));
        game->ChangeOperatingMode(row.mode);
        const int steps = level().UseSteps();
        Tap(row.cell);
        EXPECT_EQ(TypeAt(row.cell), row.after) << row.name;
        EXPECT_NE(level().GetNodeByIndex({2, 0}), nullptr) << row.name;
        // The finger down before the tap finds the piece and lays nothing.
        EXPECT_EQ(level().AddTrackTimes(), 0) << row.name;
        EXPECT_EQ(level().UseSteps(), steps + (row.after ? 0 : 1)) << row.name;
    }
}

TEST_F(BoardEditTest, TappingAJunctionTwiceSwitchesItBack) {
    LoadBoard(Board({"....E", "j...."}));
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(TypeAt({0, 0}), T::L_R_D_1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"RailSwitch", "RailSwitch"}));
}

TEST_F(BoardEditTest, ThePropModeLaysFromTheBagUntilItIsUsedUp) {
    records.bagTrackNumber = 2;
    LoadBoard(Board({"....E", "....."}));
    ASSERT_TRUE(PressToolButton(OperatingStatus::UsingProp, *game).applied);
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});

    EXPECT_TRUE(TrackAt({0, 0})->IsPropTrack);
    EXPECT_TRUE(TrackAt({1, 0})->IsPropTrack);
    EXPECT_EQ(level().GetNodeByIndex({2, 0}), nullptr);
    EXPECT_EQ(level().PropTrackUsing(), 2);
    EXPECT_EQ(level().TrackNumber(), 10);
    EXPECT_EQ(records.bagTrackNumber, 2);  // charged only at victory
    EXPECT_FALSE(game->CanLayTrack());

    // The prop button with nothing left is refused and the mode stays.
    game->ChangeOperatingMode(OperatingStatus::Laying);
    EXPECT_FALSE(PressToolButton(OperatingStatus::UsingProp, *game).applied);
    EXPECT_EQ(game->Status(), OperatingStatus::Laying);
}

TEST_F(BoardEditTest, ModeChangesRaiseAnEventOnlyWhenTheModeChanges) {
    LoadBoard(Board({"E"}));
    game->ChangeOperatingMode(OperatingStatus::Laying);
    EXPECT_EQ(log.Count("GameStatueChangeEvent"), 0);
    game->ChangeOperatingMode(OperatingStatus::Delete);
    game->ChangeOperatingMode(OperatingStatus::Delete);
    EXPECT_EQ(game->Status(), OperatingStatus::Delete);
    EXPECT_EQ(log.Count("GameStatueChangeEvent"), 1);
}

TEST_F(BoardEditTest, AfterTheStartTheBoardIgnoresInput) {
    LoadBoard(Board({"....E", "j...."}));
    game->TrainBoxMove();
    game->TrainBoxMove();
    EXPECT_TRUE(game->IsMoveing());
    EXPECT_EQ(log.Count("StartMoveEvent"), 1);

    Drag({{1, 0}, {2, 0}, {3, 0}});
    Tap({0, 0});
    game->ChangeOperatingMode(OperatingStatus::Delete);
    Tap({0, 0});
    EXPECT_EQ(level().AddTrackTimes(), 0);
    EXPECT_EQ(TypeAt({0, 0}), T::L_R_D_1);
}

TEST_F(BoardEditTest, CellsOffTheBoardAreIgnoredAndComingBackContinuesThePath) {
    LoadBoard(Board({"..E", "..."}));
    // Down off the bottom edge and back up into the same piece.
    Drag({{0, 0}, {1, 0}, {1, -1}, {1, 0}, {2, 0}});

    EXPECT_EQ(TypeAt({0, 0}), T::HorizontalTrack);
    EXPECT_EQ(TypeAt({1, 0}), T::HorizontalTrack);
    EXPECT_EQ(TypeAt({2, 0}), T::HorizontalTrack);
    EXPECT_EQ(level().AddTrackTimes(), 3);
}

TEST_F(BoardEditTest, WithoutABoardViewTheBoardStillPlays) {
    GameScope::Current().Services().viewBuilder = nullptr;
    LoadBoard(Board({"...E"}));
    EXPECT_EQ(game->LevelView(), nullptr);
    Drag({{0, 0}, {1, 0}});
    EXPECT_EQ(TypeAt({1, 0}), T::HorizontalTrack);
    EXPECT_TRUE(log.calls.empty());
}

}  // namespace
}  // namespace quillo::test
