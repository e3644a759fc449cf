/*
 * Edits a scenery as a series of whole states. An operation first checks its request against the
 * current state and returns a refusal before anything is copied; otherwise it copies the state,
 * changes the copy and pushes it to the history, which makes the undo step. Decorations and their
 * number spellings are parallel lists, so whatever adds or removes an entry in one must do the
 * same at the same index in the other. SceneText depends on that pairing when it writes the file.
 */
#include "editor/SceneEdit.h"

#include <cmath>

#include "editor/LevelEdit.h"
#include "gameplay/core/ReadLevelData.h"

namespace quillo::editor {
namespace {

// Rounds to the nearest hundredth, 0.126 to 0.13, so float error does not build up over many
// nudges.
float Hundredths(float value) {
    return std::round(value * 100.0f) / 100.0f;
}

}  // namespace

// The history needs a state at construction, so it gets a blank one that is replaced once the grid
// size is set.
SceneEdit::SceneEdit() : _history(State{}) {
    State state;
    state.scene.MapX = kDefaultWidth;
    state.scene.MapY = kDefaultHeight;
    _history.Reset(std::move(state), true);
}

void SceneEdit::Load(SceneInfo scene, std::string_view text) {
    State state;
    state.spellings = ReadOffsetSpellings(text);
    // Gives every decoration an entry even when the text yielded fewer, or none. The size must be
    // taken before scene is moved from below.
    state.spellings.resize(scene.SceneObjects.size());
    state.scene = std::move(scene);
    // A loaded scenery counts as having its board marked, even at (0, 0).
    state.hasBoard = true;
    _history.Reset(std::move(state), true);
}

// The upper bounds are exclusive: a width of 14 allows x from 0 to 13.
bool SceneEdit::OnGrid(Vec2i cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < Scene().MapX && cell.y < Scene().MapY;
}

// Returns the first match. Should a loaded file hold two decorations on one cell, edits reach the
// second only after the first is erased.
std::optional<size_t> SceneEdit::IndexAt(Vec2i cell) const {
    const auto& list = Scene().SceneObjects;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Position == cell) return i;
    return std::nullopt;
}

// The pointer leads into the current history state, so fetch it again after an edit, undo or redo.
const SceneObject* SceneEdit::DecorationAt(Vec2i cell) const {
    const auto index = IndexAt(cell);
    return index ? &Scene().SceneObjects[*index] : nullptr;
}

EditResult SceneEdit::PlaceDecoration(Vec2i cell, SceneType type, Vec3 offset, Vec3 rotation) {
    if (!OnGrid(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the scenery grid");
    const auto value = static_cast<std::int32_t>(type);
    // Stone_1 serves as the highest valid kind; a kind added after it would be refused until this
    // bound moves.
    if (value < 0 || value > static_cast<std::int32_t>(SceneType::Stone_1))
        return EditResult::Refused("decoration kind " + std::to_string(value) + " does not exist");
    if (IndexAt(cell)) return EditResult::Refused("cell " + CellText(cell) + " holds a decoration already");
    State state = _history.Current();
    state.scene.SceneObjects.push_back(SceneObject{cell, type, offset, rotation});
    // An empty spelling keeps the lists the same length and has the numbers written the usual way.
    state.spellings.emplace_back();
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult SceneEdit::Erase(Vec2i cell) {
    const auto index = IndexAt(cell);
    if (!index) return EditResult::Refused("no decoration at " + CellText(cell));
    State state = _history.Current();
    state.scene.SceneObjects.erase(state.scene.SceneObjects.begin() + static_cast<std::ptrdiff_t>(*index));
    state.spellings.erase(state.spellings.begin() + static_cast<std::ptrdiff_t>(*index));
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult SceneEdit::Nudge(Vec2i cell, Vec3 delta) {
    const auto index = IndexAt(cell);
    if (!index) return EditResult::Refused("no decoration at " + CellText(cell));
    State state = _history.Current();
    Vec3& offset = state.scene.SceneObjects[*index].OffSetPosition;
    // All three axes are rounded, even those delta leaves alone: a loaded 0.125 becomes 0.13 on
    // the first nudge.
    offset =
        Vec3(Hundredths(offset.x + delta.x), Hundredths(offset.y + delta.y), Hundredths(offset.z + delta.z));
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult SceneEdit::Turn(Vec2i cell, float degrees) {
    const auto index = IndexAt(cell);
    if (!index) return EditResult::Refused("no decoration at " + CellText(cell));
    State state = _history.Current();
    float& z = state.scene.SceneObjects[*index].OffSetRotation.z;
    // Rounds to whole degrees, then wraps: 350 + 15 gives 5. fmod keeps the sign, so 0 - 15 stays
    // -15 until the next line makes it 345.
    z = std::fmod(std::round(z + degrees), 360.0f);
    if (z < 0.0f) z += 360.0f;
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult SceneEdit::MarkBoard(Vec2i cell) {
    if (!OnGrid(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the scenery grid");
    // HasBoard is asked first because an unmarked scenery also holds (0, 0), and marking that cell
    // must still work.
    if (HasBoard() && Scene().mapIndex == cell)
        return EditResult::Refused("the board stands at " + CellText(cell) + " already");
    State state = _history.Current();
    state.scene.mapIndex = cell;
    state.hasBoard = true;
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult SceneEdit::CancelBoard(Vec2i cell) {
    if (!HasBoard() || Scene().mapIndex != cell)
        return EditResult::Refused("the board does not stand at " + CellText(cell));
    State state = _history.Current();
    // (0, 0) is a real cell too, so only hasBoard tells that the mark is gone.
    state.scene.mapIndex = Vec2i{0, 0};
    state.hasBoard = false;
    _history.Push(std::move(state));
    return EditResult::Done();
}

std::vector<std::string> SceneEdit::Problems(std::string_view file) const {
    std::vector<std::string> problems = ReadLevelData::FindSceneProblems(Scene(), file);
    if (!HasBoard()) problems.push_back(std::string(file) + ": the board's position is not marked");
    return problems;
}

std::string SceneEdit::SceneText() const {
    return WriteSceneText(Scene(), &_history.Current().spellings);
}

}  // namespace quillo::editor
