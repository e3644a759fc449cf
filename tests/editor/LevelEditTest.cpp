// The level editor's document: what it refuses, what undo and redo restore, and the faults it mends.
#include <gtest/gtest.h>

#include <functional>

#include "EditorFixture.h"
#include "editor/EditOps.h"
#include "editor/EditorFiles.h"
#include "editor/LevelEdit.h"
#include "editor/SceneEdit.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace quillo::editor {
namespace {

using test::SmallBoardEdit;

// Exercises LevelEdit, the level editor's document, both directly and through ApplyLevelOps, which
// takes operations as a JSON array. An operation returns ok and a message; a successful change
// becomes one undo step, and Dirty() tells whether the board differs from the loaded or saved
// state. Coordinates in tests that use SmallBoardEdit refer to that 5 by 5 board: cars at (2, 0)
// and (2, 1), a stone at (1, 3), tunnels at (0, 2) and (4, 2), the exit at (2, 4). Problems() is a
// separate check, for boards that may be edited but not saved.
PieceProps Tunnel(TrackColor color, Direction mouth) {
    return {TrackType::HorizontalTrack, TrackFunctionType::Tunnel, color, mouth, false};
}

// Each refusal names its reason and leaves the document exactly as it was: same map, nothing to redo,
// no new undo step, the saved state still saved.
TEST(LevelEditRefusals, EachIsRefusedWithItsMessageAndChangesNothing) {
    // The message is only a fragment of the refusal, so the cell or other details around it may
    // vary.
    struct Case {
        const char* name;
        std::function<EditResult(LevelEdit&)> op;
        const char* message;
    };
    const Case cases[] = {
        {"stone on a piece",
         [](LevelEdit& e) {
             return e.PlaceStone({2, 4});
         },
         "a stone cannot go on the piece"},
        {"stone on a car",
         [](LevelEdit& e) {
             // The cell holds both a car and the piece beneath it, and the refusal has to name the
             // car.
             return e.PlaceStone({2, 0});
         },
         "a stone cannot go on the car"},
        {"second stone",
         [](LevelEdit& e) {
             return e.PlaceStone({1, 3});
         },
         "holds a stone already"},
        {"car on an empty cell",
         [](LevelEdit& e) {
             return e.PlaceCar({0, 0}, Direction::Up);
         },
         "a car needs a piece under it"},
        {"car on a car",
         [](LevelEdit& e) {
             return e.PlaceCar({2, 0}, Direction::Up);
         },
         "holds a car already"},
        {"car with a taken number",
         [](LevelEdit& e) {
             // (2, 4) has a piece and no car, so the number is the only reason to refuse; 7
             // belongs to the car at (2, 0).
             return e.PlaceCar({2, 4}, Direction::Up, 7);
         },
         "car number 7 is taken"},
        {"second exit",
         [](LevelEdit& e) {
             return e.MarkExit({0, 0});
         },
         "cancel it before marking another"},
        {"third tunnel of a colour",
         [](LevelEdit& e) {
             // Color_1 already has its pair at (0, 2) and (4, 2), so one more would be a third.
             return e.PlacePiece({1, 1}, Tunnel(TrackColor::Color_1, Direction::Left));
         },
         "tunnels come in pairs"},
        {"tunnel mouth off its shape",
         [](LevelEdit& e) {
             // No other tunnel has Color_2, so the pair rule does not apply. The fault is the
             // mouth: a horizontal piece does not open upwards.
             return e.PlacePiece({1, 1}, Tunnel(TrackColor::Color_2, Direction::Up));
         },
         "is not an exit of the piece's shape"},
        {"piece on a stone",
         [](LevelEdit& e) {
             return e.PlacePiece({1, 3}, PieceProps{});
         },
         "a piece cannot go on the stone"},
        {"drag over a stone",
         [](LevelEdit& e) {
             // The first cell is free and the second holds the stone. The map comparison in the
             // loop shows that no piece is left on the first cell, so a path is laid whole or not
             // at all.
             return e.LayPath({{0, 3}, {1, 3}}, PieceProps{});
         },
         "a piece cannot go on the stone"},
        {"drag with a gap",
         [](LevelEdit& e) {
             // (0, 0) and (1, 1) touch only at a corner, which does not count as being neighbours.
             return e.LayPath({{0, 0}, {1, 1}}, PieceProps{});
         },
         "are not neighbours"},
        {"piece erased under its car",
         [](LevelEdit& e) {
             return e.Erase({2, 0}, LevelEdit::What::Piece);
         },
         "erase the car first"},
        {"erase on an empty cell",
         [](LevelEdit& e) {
             return e.Erase({0, 0});
         },
         "nothing to erase"},
        {"off the board",
         [](LevelEdit& e) {
             // The board is 5 wide, so x runs from 0 to 4 and 5 is the first value outside.
             return e.PlaceStone({5, 0});
         },
         "off the board"},
        {"a new board of 80", [](LevelEdit& e) { return e.New(80, 80); }, "3 to 16 cells a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, so an operation that wrongly succeeded could not affect
        // the cases after it.
        LevelEdit edit = SmallBoardEdit();
        // This is a copy, so it keeps the old state even if the operation changes the document.
        const MapInfo before = edit.Map();
        const EditResult result = c.op(edit);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_EQ(edit.Map(), before);
        EXPECT_FALSE(edit.CanUndo());
        EXPECT_FALSE(edit.Dirty());
    }
}

TEST(LevelEditRefusals, ASaveWithProblemsWritesNothing) {
    test::TempDir dir;
    LevelEdit edit = SmallBoardEdit();
    // Erasing is allowed although it leaves the tunnel at (0, 2) alone. The pairing is checked
    // only when saving, since a board must be able to pass through incomplete states.
    ASSERT_TRUE(edit.Erase({4, 2}).ok);  // a tunnel without its partner
    const SaveOutcome saved = SaveLevel(dir.path(), "Broken", edit, std::nullopt);
    EXPECT_FALSE(saved.ok);
    ASSERT_FALSE(saved.problems.empty());
    // Index 3 is the place of (0, 2) in the board's track list. The erased tunnel stood after it,
    // so the index does not move.
    EXPECT_NE(saved.problems.front().find("Broken.json: TracksInMap[3]: tunnel at (0, 2) has no partner"),
              std::string::npos)
        << saved.problems.front();
    // The check runs before the first write: not even one of the save's files may be left behind.
    EXPECT_TRUE(platform::fs::ListDirectory(dir.path()).empty());
    EXPECT_TRUE(edit.Dirty());
}

TEST(LevelEditRefusals, ASceneryOperationOnAnOccupiedCellIsRefused) {
    SceneEdit edit;
    ASSERT_TRUE(edit.PlaceDecoration({3, 4}, SceneType::Tree_1).ok);
    const EditResult second = edit.PlaceDecoration({3, 4}, SceneType::Stone_1);
    EXPECT_FALSE(second.ok);
    EXPECT_NE(second.message.find("holds a decoration already"), std::string::npos);
    ASSERT_EQ(edit.Scene().SceneObjects.size(), 1u);
    // The first decoration stays. A refusal that had still replaced it would pass the size check
    // but fail here.
    EXPECT_EQ(edit.Scene().SceneObjects[0].SceneType, SceneType::Tree_1);
}

// Every kind of operation, done, undone and redone: undo gives back the exact text before, redo the
// exact text after, and the unsaved flag follows the state rather than the number of steps.
TEST(LevelEditHistory, UndoAndRedoRestoreEveryOperation) {
    // One operation of each kind, including changes to what is there already: the third puts a new
    // piece over the one at (2, 4), and set-car turns car 2 into car 9. The erase at (2, 0) takes
    // only the car.
    const char* ops[] = {
        R"([{"op": "stone", "cell": [0, 0]}])",
        R"([{"op": "track", "cell": [0, 0], "shape": 2, "color": 999999}])",
        R"([{"op": "track", "cell": [2, 4], "shape": 1, "color": 2}])",
        R"([{"op": "drag", "cells": [[0, 0], [1, 0], [1, 1]]}])",
        R"([{"op": "car", "cell": [2, 4], "direction": 8}])",
        R"([{"op": "set-car", "cell": [2, 1], "direction": 1, "number": 9}])",
        R"([{"op": "erase", "cell": [2, 0]}])",
        R"([{"op": "erase", "cell": [1, 3]}])",
        R"([{"op": "cancel-exit"}])",
        R"([{"op": "clear"}])",
        R"([{"op": "budget", "railNum": 9, "starRating": [9, 7, 5]}])",
    };
    for (const char* op : ops) {
        SCOPED_TRACE(op);
        LevelEdit edit = SmallBoardEdit();
        const std::string before = edit.MapText();
        // The star rating is not in the map text, so it is compared on its own; without it the
        // budget operation would seem to change nothing.
        const auto budgetBefore = edit.StarRating();
        // The second call, in the message, runs only if the assertion fails, so on success the
        // operation is applied once.
        ASSERT_TRUE(ApplyLevelOps(edit, op).ok) << ApplyLevelOps(edit, op).message;
        const std::string after = edit.MapText();
        const auto budgetAfter = edit.StarRating();
        EXPECT_TRUE(after != before || budgetAfter != budgetBefore);
        EXPECT_TRUE(edit.Dirty());
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(edit.MapText(), before);
        EXPECT_EQ(edit.StarRating(), budgetBefore);
        // A single undo brings back the loaded state, so the document counts as saved again and no
        // step is left: each operation here is exactly one step.
        EXPECT_FALSE(edit.Dirty());
        EXPECT_FALSE(edit.CanUndo());
        ASSERT_TRUE(edit.Redo());
        EXPECT_EQ(edit.MapText(), after);
        EXPECT_EQ(edit.StarRating(), budgetAfter);
        EXPECT_TRUE(edit.Dirty());
    }
}

TEST(LevelEditHistory, ADragIsOneStepAndANewStepDropsTheRedo) {
    LevelEdit edit = SmallBoardEdit();
    ASSERT_TRUE(edit.LayPath({{0, 0}, {1, 0}, {1, 1}, {1, 2}}, PieceProps{}).ok);
    // The board starts with 6 pieces and the path adds 4.
    EXPECT_EQ(edit.Map().TracksInMap.size(), 10u);
    // The path's pieces join their neighbours: a straight start, a curve up, a straight, a straight end.
    EXPECT_EQ(edit.PieceAt({0, 0})->TrackType, TrackType::HorizontalTrack);
    // (1, 0) lies between (0, 0) on its left and (1, 1) above it, so it becomes the left-to-up
    // curve, although the same PieceProps{} was given for the whole path.
    EXPECT_EQ(edit.PieceAt({1, 0})->TrackType, TrackType::RotateL_U);
    EXPECT_EQ(edit.PieceAt({1, 2})->TrackType, TrackType::VerticalTrack);
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(edit.Map(), test::SmallBoard());
    EXPECT_FALSE(edit.CanUndo());

    // This redo and undo show that a redo is available just before the stone is placed, so its
    // absence afterwards is due to the new step.
    ASSERT_TRUE(edit.Redo());
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.PlaceStone({0, 0}).ok);
    EXPECT_FALSE(edit.CanRedo());
    EXPECT_FALSE(ApplyLevelOps(edit, R"([{"op": "redo"}])").ok);
}

TEST(LevelEditHistory, TheUnsavedFlagFollowsTheSavedState) {
    test::TempDir dir;
    LevelEdit edit = SmallBoardEdit();
    EXPECT_FALSE(edit.Dirty());
    ASSERT_TRUE(edit.PlaceStone({0, 0}).ok);
    ASSERT_TRUE(SaveLevel(dir.path(), "Small", edit, std::nullopt).ok);
    // Marking the state as saved is a call of its own after a successful SaveLevel; from then on
    // Dirty() compares with this state.
    edit.MarkSaved();
    EXPECT_FALSE(edit.Dirty());
    ASSERT_TRUE(edit.Undo());
    EXPECT_TRUE(edit.Dirty());  // the file holds the stone, the board does not
    ASSERT_TRUE(edit.Redo());
    // Redo returns to the marked state, so the flag clears without another save.
    EXPECT_FALSE(edit.Dirty());
    // Undo past the save, then a different step: the saved state can no longer be reached.
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.PlaceStone({4, 4}).ok);
    ASSERT_TRUE(edit.Undo());
    // The board is back to the loaded one, but the file holds the stone at (0, 0). The stone at
    // (4, 4) dropped the redo step that led there, so the flag has to stay set.
    EXPECT_TRUE(edit.Dirty());
}

TEST(LevelEditMends, ANewBoardIsSixBySixAndTakesThreeToSixteen) {
    LevelEdit edit;
    EXPECT_EQ(edit.Map().MapX, 6);
    EXPECT_EQ(edit.Map().MapY, 6);
    EXPECT_FALSE(edit.HasExit());
    EXPECT_FALSE(edit.Dirty());  // nothing to lose yet
    ASSERT_TRUE(edit.PlaceStone({0, 0}).ok);
    EXPECT_TRUE(edit.Dirty());
    struct Size {
        int w, h;
        bool ok;
    };
    // Both limits are included and each side is checked separately: 3 and 16 pass, while 2 or 17
    // on one side is enough to refuse the board.
    for (const Size s : {Size{3, 3, true}, Size{16, 16, true}, Size{3, 16, true}, Size{2, 6, false},
                         Size{6, 17, false}, Size{80, 80, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        LevelEdit fresh;
        EXPECT_EQ(fresh.New(s.w, s.h).ok, s.ok);
        if (!s.ok) continue;
        // A new board, once it has an exit, is a map the game's reader takes.
        ASSERT_TRUE(fresh.PlacePiece({0, 0}, PieceProps{TrackType::VerticalTrack}).ok);
        // Row 0 is an edge row, where an exit is allowed, so the check that follows finds no
        // problem.
        ASSERT_TRUE(fresh.MarkExit({0, 0}).ok);
        EXPECT_TRUE(fresh.Problems("new").empty());
        EXPECT_TRUE(ReadLevelData::ParseLevelMap(fresh.MapText(), "new").ok());
    }
}

TEST(LevelEditMends, LoadAndSaveKeepTheRailingFlagAndTheCarNumbers) {
    const std::string text = test::SmallBoardEdit().MapText();
    // The text goes through the game's own reader, so the test covers writing, parsing and loading
    // in one round trip.
    auto parsed = ReadLevelData::ParseLevelMapRecord(text, "small");
    ASSERT_TRUE(parsed.ok());
    LevelEdit edit;
    edit.Load(parsed.value(), 6, {6, 5, 4});
    EXPECT_TRUE(edit.PieceAt({3, 3})->IsRailingOpen);
    // The cars keep their file order and the numbers shown (7 and 2), not renumbered by either.
    ASSERT_EQ(edit.Map().TrainsInMap.size(), 2u);
    EXPECT_EQ(edit.Map().TrainsInMap[0].Index, 7);
    EXPECT_EQ(edit.Map().TrainsInMap[1].Index, 2);
    // Equal text means the round trip lost nothing and changed no order.
    EXPECT_EQ(edit.MapText(), text);
    // A new car takes the next number above the highest.
    ASSERT_TRUE(edit.PlaceCar({2, 4}, Direction::Down).ok);
    // The highest number is 7, so the new car gets 8. Counting the two cars instead would give 3,
    // and later a number already in use.
    EXPECT_EQ(edit.CarAt({2, 4})->Index, 8);
}

TEST(LevelEditMends, ErasingACellTakesTheCarBeforeItsPiece) {
    LevelEdit edit = SmallBoardEdit();
    // Without a What argument, Erase takes the topmost thing, here the car; the second call takes
    // the piece. Asking for the piece directly while the car stands on it is refused, so no car is
    // left without a piece.
    ASSERT_TRUE(edit.Erase({2, 0}).ok);
    EXPECT_EQ(edit.CarAt({2, 0}), nullptr);
    EXPECT_NE(edit.PieceAt({2, 0}), nullptr);
    ASSERT_TRUE(edit.Erase({2, 0}).ok);
    EXPECT_EQ(edit.PieceAt({2, 0}), nullptr);
    EXPECT_TRUE(edit.Problems("small").empty());
}

TEST(LevelEditProblems, TheStatusLinesAreTheCheckersLines) {
    LevelEdit edit = SmallBoardEdit();
    EXPECT_TRUE(edit.Problems("small").empty());
    ASSERT_TRUE(edit.CancelExit().ok);
    ASSERT_EQ(edit.Problems("small").size(), 1u);
    EXPECT_EQ(edit.Problems("small")[0], "small: the board has no exit");
    // MarkExit accepts the cell and leaves the row rule to Problems(), so the line about a missing
    // exit is replaced by one about its place.
    ASSERT_TRUE(edit.MarkExit({2, 1}).ok);  // a cell off the top and bottom rows
    ASSERT_EQ(edit.Problems("small").size(), 1u);
    EXPECT_NE(edit.Problems("small")[0].find("is not on the top or bottom row"), std::string::npos);
    // Rising ratings are accepted as an edit too and are reported only by Problems(), next to the
    // exit line, which makes two.
    ASSERT_TRUE(edit.SetBudget(6, {4, 5, 6}).ok);
    EXPECT_EQ(edit.Problems("small").size(), 2u);
}

TEST(EditOps, MalformedOperationsAreRefusedWithTheirPlace) {
    struct Case {
        const char* ops;
        const char* message;
    };
    // Operations are counted from 1 in these messages, unlike table rows: in the third case the
    // valid stone is op 1 and the unknown "fly" is op 2. The undo fails because a freshly loaded
    // board has no step to take back.
    const Case cases[] = {
        {"{}", "not a JSON array"},
        {R"([{"op": "stone"}])", "op 1 (stone): \"cell\" is missing"},
        {R"([{"op": "stone", "cell": [0, 0]}, {"op": "fly"}])", "op 2 (fly): no such level map operation"},
        {R"([{"op": "track", "cell": [0, 0], "shape": 14}])", "\"shape\" is not a track shape"},
        {R"([{"op": "track", "cell": [0, 0], "shape": 1, "color": 7}])", "\"color\" is 0, 1, 2 or 999999"},
        {R"([{"op": "car", "cell": [2, 4], "direction": 3}])", "a car faces Left, Right, Up or Down"},
        {R"([{"op": "undo"}])", "nothing to undo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        LevelEdit edit = SmallBoardEdit();
        const OpsOutcome outcome = ApplyLevelOps(edit, c.ops);
        EXPECT_FALSE(outcome.ok);
        // Only a part is compared, since the op prefix is spelled out in just some of the cases.
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

}  // namespace
}  // namespace quillo::editor
