#pragma once
// Player actions as data: a tool button press, a drag path, a tap, the start button, the undo button.
// Applying one goes through the same code as the hand on the screen: tool presses through the tool buttons'
// rules, drags and taps through the board gesture logic into the game controller, the start through the start
// button's rule. Tests, the replay tool and autoplay feed these records.

#include <string>
#include <vector>

#include "gameplay/core/OperatingStatus.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class BoardGesture;
class GameManager;

struct PlayerAction {
    enum class Kind {
        Mode,   // a tool button: Laying, Delete or UsingProp
        Drag,   // finger down on the first cell, moved through the others, lifted on the last
        Tap,    // finger down and up on one cell without moving
        Start,  // the start button
        Undo,   // the undo button: takes back the last drag or tap
    };

    Kind kind = Kind::Start;
    OperatingStatus mode = OperatingStatus::Laying;  // Mode only
    std::vector<Vec2i> cells;                        // Drag: the path; Tap: the one cell

    static PlayerAction ModeChange(OperatingStatus mode) { return {Kind::Mode, mode, {}}; }
    static PlayerAction DragPath(std::vector<Vec2i> path) { return {Kind::Drag, {}, std::move(path)}; }
    static PlayerAction TapAt(Vec2i cell) { return {Kind::Tap, {}, {cell}}; }
    static PlayerAction StartRun() { return {Kind::Start, {}, {}}; }
    static PlayerAction UndoStep() { return {Kind::Undo, {}, {}}; }

    bool operator==(const PlayerAction&) const = default;
};

// What became of an action. A refused action changed nothing; why says what stood in its way.
struct ActionResult {
    bool applied = false;
    std::string why;

    static ActionResult Applied() { return {true, {}}; }
    static ActionResult Refused(std::string why) { return {false, std::move(why)}; }
};

// Applies one action. Drags and taps go through gesture (fed with pointerId) into its target; they are
// refused while another gesture is in progress on it. A drag through a single cell is a press and a
// release, a tap; a drag through a cell and the same cell again is a press that wobbles without
// leaving its cell.
ActionResult ApplyPlayerAction(const PlayerAction& action, BoardGesture& gesture, GameManager& game,
                               int pointerId = 0);

// A press of the tool button of a mode: refused while a tutorial waits for another tool button or for
// a board gesture, and for the prop button when the extra-track supply is used up (the game screen
// offers more then). A pending tutorial step on this button is closed first.
ActionResult PressToolButton(OperatingStatus mode, GameManager& game);

// A press of the start button: refused while a tutorial runs and once the run has started.
ActionResult PressStartButton(GameManager& game);

// A press of the undo button: refused while a tutorial runs (it waits for its own gestures), once the
// run has started, and when nothing is left to take back.
ActionResult PressUndoButton(GameManager& game);

}  // namespace quillo
