// The scenery editor's document: one board mark, decorations with their offsets, and the numbers'
// spellings kept while unchanged.
#include <gtest/gtest.h>

#include "editor/EditOps.h"
#include "editor/EditorFiles.h"
#include "editor/MapText.h"
#include "editor/SceneEdit.h"
#include "gameplay/core/ReadLevelData.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace quillo::editor {
namespace {

TEST(SceneEditBoardMark, MarkingAgainMovesTheOneMarkAndOnlyTheMarkedCellCancels) {
    SceneEdit edit;
    EXPECT_FALSE(edit.HasBoard());
    // The document holds at most one mark, so the second MarkBoard needs no cancel first: it
    // replaces (7, 10) by (3, 4).
    ASSERT_TRUE(edit.MarkBoard({7, 10}).ok);
    ASSERT_TRUE(edit.MarkBoard({3, 4}).ok);
    EXPECT_EQ(edit.Scene().mapIndex, (Vec2i{3, 4}));
    // The earlier cell holds no mark any more: cancelling there is refused and moves nothing.
    const EditResult elsewhere = edit.CancelBoard({7, 10});
    EXPECT_FALSE(elsewhere.ok);
    EXPECT_EQ(edit.Scene().mapIndex, (Vec2i{3, 4}));
    EXPECT_TRUE(edit.HasBoard());
    ASSERT_TRUE(edit.CancelBoard({3, 4}).ok);
    EXPECT_FALSE(edit.HasBoard());
    // Cancelling is a step of its own in the history, and undoing it must bring back the mark
    // together with its cell.
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(edit.Scene().mapIndex, (Vec2i{3, 4}));
}

TEST(SceneEditBoardMark, ASceneryWithoutABoardPositionIsNotSaved) {
    test::TempDir dir;
    SceneEdit edit;
    ASSERT_TRUE(edit.PlaceDecoration({0, 0}, SceneType::Tree_2).ok);
    const SaveOutcome refused = SaveScenery(dir.path(), "Fields", edit);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_EQ(refused.problems[0], "Fields.json: the board's position is not marked");
    // The refusal has to come before anything is written: the directory is still empty.
    EXPECT_TRUE(platform::fs::ListDirectory(dir.path()).empty());

    ASSERT_TRUE(edit.MarkBoard({7, 10}).ok);
    const SaveOutcome saved = SaveScenery(dir.path(), "Fields", edit);
    // The streamed text is evaluated only when the assertion fails, so front() is not reached
    // after a good save with no problems.
    ASSERT_TRUE(saved.ok) << saved.problems.front();
    auto reread = ReadLevelData::ParseScene(*platform::fs::ReadText(dir / "Fields.json"), "Fields");
    ASSERT_TRUE(reread.ok()) << reread.error();
    // The scenes are compared as parsed values, so this checks that the written file reads back as
    // the same scene, not how it is spelled.
    EXPECT_EQ(reread.value(), edit.Scene());
}

TEST(SceneEditDecorations, NudgesAndTurnsStayOnHundredthsAndWholeDegrees) {
    SceneEdit edit;
    ASSERT_TRUE(edit.PlaceDecoration({3, 4}, SceneType::Stone_1, Vec3(0.2f, -0.1f, 0.0f), Vec3(0, 0, 45)).ok);
    // Seven steps take x from 0.2 to 0.27. Plain float additions can drift from the float nearest
    // to 0.27, and FloatText would then print a longer number.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(edit.Nudge({3, 4}, Vec3(SceneEdit::kNudgeStep, 0, 0)).ok);
    // With a step of 15 degrees, 45 - 60 gives -15, which is kept as 345.
    ASSERT_TRUE(edit.Turn({3, 4}, -SceneEdit::kTurnStep * 4).ok);
    const SceneObject* item = edit.DecorationAt({3, 4});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(FloatText(item->OffSetPosition.x), "0.27");
    EXPECT_EQ(FloatText(item->OffSetRotation.z), "345");
    ASSERT_TRUE(edit.Erase({3, 4}).ok);
    // The cell is looked up anew after each change; the pointer in item is not used once the
    // decoration is erased.
    EXPECT_EQ(edit.DecorationAt({3, 4}), nullptr);
    ASSERT_TRUE(edit.Undo());
    EXPECT_NE(edit.DecorationAt({3, 4}), nullptr);
}

// Every scenery operation, done, undone and redone, on a grid with one decoration and the board marked.
TEST(SceneEditHistory, UndoAndRedoRestoreEveryOperation) {
    // Each string is a JSON list of one operation, so one Undo has to take back the whole list.
    // The cells fit the setup in the loop: a decoration at (3, 4), the mark at (7, 10), and (0, 0)
    // empty.
    const char* ops[] = {
        R"([{"op": "decor", "cell": [0, 0], "type": 3, "offset": [0.1, 0, 0], "rotation": [0, 0, 30]}])",
        R"([{"op": "erase", "cell": [3, 4]}])",
        R"([{"op": "nudge", "cell": [3, 4], "by": [0, -0.02, 0]}])",
        R"([{"op": "turn", "cell": [3, 4], "degrees": 15}])",
        R"([{"op": "board", "cell": [2, 2]}])",
        R"([{"op": "cancel-board", "cell": [7, 10]}])",
    };
    for (const char* op : ops) {
        SCOPED_TRACE(op);
        SceneEdit edit;
        ASSERT_TRUE(edit.PlaceDecoration({3, 4}, SceneType::Tree_1).ok);
        ASSERT_TRUE(edit.MarkBoard({7, 10}).ok);
        // The setup edits are counted as saved, so Dirty must turn true with the operation, false
        // with Undo and true again with Redo.
        edit.MarkSaved();
        const std::string before = edit.SceneText();
        const bool boardBefore = edit.HasBoard();
        // The message applies the operation again, but only on failure; a passing run applies it
        // once.
        ASSERT_TRUE(ApplySceneOps(edit, op).ok) << ApplySceneOps(edit, op).message;
        const std::string after = edit.SceneText();
        // Either sign of a change is enough, as an operation may alter the text, the board mark or
        // both.
        EXPECT_TRUE(after != before || edit.HasBoard() != boardBefore);
        EXPECT_TRUE(edit.Dirty());
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(edit.SceneText(), before);
        EXPECT_EQ(edit.HasBoard(), boardBefore);
        EXPECT_FALSE(edit.Dirty());
        ASSERT_TRUE(edit.Redo());
        EXPECT_EQ(edit.SceneText(), after);
        EXPECT_TRUE(edit.Dirty());
    }
}

TEST(SceneText, NumbersKeepTheirSpellingUntilTheyChange) {
    // The zeros are spelled both "0.0" and "0". FloatText writes zero as "0", so text made from
    // the values alone would differ from this.
    const std::string text = R"({
  "MapX": 14,
  "MapY": 20,
  "mapIndex": {
    "x": 7,
    "y": 10
  },
  "SceneObjects": [
    {
      "Position": {
        "x": 1,
        "y": 9
      },
      "SceneType": 0,
      "OffSetPosition": {
        "x": 0.06,
        "y": 0.0,
        "z": 0
      },
      "OffSetRotation": {
        "x": 0,
        "y": 0,
        "z": 165
      }
    }
  ]
}
)";
    auto parsed = ReadLevelData::ParseSceneRecord(text, "scene");
    ASSERT_TRUE(parsed.ok());
    SceneEdit edit;
    edit.Load(parsed.value(), text);
    EXPECT_EQ(edit.SceneText(), text);
    ASSERT_TRUE(ApplySceneOps(edit, R"([{"op": "nudge", "cell": [1, 9], "by": [0, 0.01, 0]}])").ok);
    // Only the offset's y can give this match: the other y values are 10, 9 and 0.
    EXPECT_NE(edit.SceneText().find("\"y\": 0.01,"), std::string::npos);
    ASSERT_TRUE(ApplySceneOps(edit, R"([{"op": "nudge", "cell": [1, 9], "by": [0, -0.01, 0]}])").ok);
    EXPECT_EQ(edit.SceneText(), text);  // the value is 0 again, and "0.0" still reads as it
}

TEST(SceneText, FloatsAreWrittenShortestAndIntegralValuesAsIntegers) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign, and 0.1f is written as the shortest text for that float
    // instead of its longer exact decimal value.
    for (const Case c : {Case{0.0f, "0"}, Case{-0.0f, "0"}, Case{165.0f, "165"}, Case{-0.05f, "-0.05"},
                         Case{0.1f, "0.1"}, Case{1.5f, "1.5"}, Case{-2.0f, "-2"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatText(c.value), c.text);
    }
}

}  // namespace
}  // namespace quillo::editor
