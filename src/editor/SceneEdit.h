#pragma once
// One scenery being edited: the decorations of its grid and the cell the board stands on. Like the
// level editor, every operation leaves one undo step or is refused and changes nothing. The board's
// position is one mark: marking another cell moves it, and only the marked cell can cancel it; a
// scenery without a position is not saved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditResult.h"
#include "editor/MapText.h"
#include "gameplay/core/SceneInfo.h"

namespace quillo::editor {

class SceneEdit {
public:
    // The grid every train show's scenery uses.
    static constexpr std::int32_t kDefaultWidth = 14;
    static constexpr std::int32_t kDefaultHeight = 20;
    // A nudge moves a decoration by a hundredth of a cell; a turn is 15 degrees.
    static constexpr float kNudgeStep = 0.01f;
    static constexpr float kTurnStep = 15.0f;

    struct State {
        SceneInfo scene;
        std::vector<OffsetSpelling> spellings;  // one per decoration
        bool hasBoard = false;
    };

    // An empty 14 x 20 grid without a board position.
    SceneEdit();
    // Starts over on a scenery read from a file (text gives the numbers' spellings).
    void Load(SceneInfo scene, std::string_view text);

    const SceneInfo& Scene() const { return _history.Current().scene; }
    bool HasBoard() const { return _history.Current().hasBoard; }

    EditResult PlaceDecoration(Vec2i cell, SceneType type, Vec3 offset = Vec3(0.0f),
                               Vec3 rotation = Vec3(0.0f));
    EditResult Erase(Vec2i cell);
    // Moves a decoration's offset by delta (x, y in cells), kept to hundredths.
    EditResult Nudge(Vec2i cell, Vec3 delta);
    // Turns a decoration about the axis toward the camera, kept within 0 to 360 degrees.
    EditResult Turn(Vec2i cell, float degrees);
    EditResult MarkBoard(Vec2i cell);
    EditResult CancelBoard(Vec2i cell);

    bool CanUndo() const { return _history.CanUndo(); }
    bool CanRedo() const { return _history.CanRedo(); }
    bool Undo() { return _history.Undo(); }
    bool Redo() { return _history.Redo(); }
    bool Dirty() const { return _history.Dirty(); }
    void MarkSaved() { _history.MarkSaved(); }

    const SceneObject* DecorationAt(Vec2i cell) const;
    std::vector<std::string> Problems(std::string_view file) const;
    std::string SceneText() const;

private:
    bool OnGrid(Vec2i cell) const;
    std::optional<size_t> IndexAt(Vec2i cell) const;

    EditHistory<State> _history;
};

}  // namespace quillo::editor
