#pragma once
// The board's changes as commands: lay a piece, link a piece towards a side (the reshape a drag makes),
// remove a piece, switch a junction, press a tool mode, start the run, take the last step back. Every command
// is first weighed against the board's rules and then carried out by the same code, run once without and once
// with effect, so what Check promises is exactly what Execute does:
//
//     const CommandResult plan = commands.Check(BoardCommand::Lay(cell, TrackType::VerticalTrack));
//     if (plan.Changes()) commands.Execute(BoardCommand::Lay(cell, TrackType::VerticalTrack));
//
// A refused command changes nothing and raises no event; the refusal says why. A UI-only command
// changes the play state around the board (the tool mode) but not the board. A change reports what it
// costs the budget and the prop supply. The board input, the replay tool and autoplay all reach the
// board through these commands.

#include <cstdint>

#include "gameplay/core/Direction.h"
#include "gameplay/core/OperatingStatus.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/UndoHistory.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;

struct BoardCommand {
    enum class Kind {
        Lay,     // a new piece in an empty cell, from the budget (Laying) or the prop supply (UsingProp)
        Link,    // the piece in cell gains an exit towards side and reshapes
        Remove,  // the piece in cell leaves the board (Delete mode), refunding what laying it took
        Switch,  // the junction in cell takes its other setting
        Mode,    // a tool button
        Start,   // the start button
        Undo,    // takes back the last step (a gesture, or a command given outside one) before the run
    };

    Kind kind = Kind::Start;
    Vec2i cell{0, 0};                                  // Lay, Link, Remove, Switch
    TrackType type = TrackType::VerticalTrack;         // Lay: the shape of the new piece
    quillo::Direction side = quillo::Direction::None;  // Link
    OperatingStatus mode = OperatingStatus::Laying;    // Mode

    static BoardCommand Lay(Vec2i cell, TrackType type) { return {Kind::Lay, cell, type, {}, {}}; }
    static BoardCommand Link(Vec2i cell, quillo::Direction side) { return {Kind::Link, cell, {}, side, {}}; }
    static BoardCommand Remove(Vec2i cell) { return {Kind::Remove, cell, {}, {}, {}}; }
    static BoardCommand Switch(Vec2i cell) { return {Kind::Switch, cell, {}, {}, {}}; }
    static BoardCommand Mode(OperatingStatus mode) { return {Kind::Mode, {}, {}, {}, mode}; }
    static BoardCommand Start() { return {Kind::Start, {}, {}, {}, {}}; }
    static BoardCommand Undo() { return {Kind::Undo, {}, {}, {}, {}}; }

    bool operator==(const BoardCommand&) const = default;
};

// Why a command changes nothing.
enum class CommandRefusal {
    None,
    NoBoard,          // no level is loaded
    RunStarted,       // the cars run: the board takes no more changes
    OffBoard,         // the cell is not on the board
    CellTaken,        // lay: the cell holds a stone or a piece
    EmptyCell,        // link, remove, switch: nothing in the cell
    NotTrack,         // link, remove, switch: a stone
    FixedPiece,       // link, remove, switch: the level designer's locked piece
    NotJunction,      // switch: the piece has no switch
    AlreadyLinked,    // link: the piece already has that exit, or the side is not one of the four
    WrongToolMode,    // lay outside Laying and UsingProp, remove outside Delete, switch in Delete
    BudgetEmpty,      // lay in Laying: the level's budget is used up
    PropSupplyEmpty,  // lay in UsingProp, or the prop tool: the extra-track props are used up
    NotATool,         // mode: Win is no tool button
    NothingToUndo,    // undo: no step of this board is left to take back
};

// One line for people, as the tools print it.
const char* RefusalText(CommandRefusal refusal);

enum class CommandOutcome {
    Refused,
    UiOnly,   // the tool mode: play state around the board, the board itself unchanged
    Changed,  // the board or the run changed
};

struct CommandCost {
    std::int32_t budget = 0;  // pieces taken from the level's budget; negative for a refund
    std::int32_t props = 0;   // extra-track props taken from the supply; negative for a refund

    bool operator==(const CommandCost&) const = default;
};

struct CommandResult {
    CommandOutcome outcome = CommandOutcome::Refused;
    CommandRefusal refusal = CommandRefusal::None;
    CommandCost cost;

    bool Refused() const { return outcome == CommandOutcome::Refused; }
    bool Changes() const { return outcome != CommandOutcome::Refused; }

    static CommandResult Refuse(CommandRefusal why) { return {CommandOutcome::Refused, why, {}}; }
    static CommandResult UiOnly() { return {CommandOutcome::UiOnly, CommandRefusal::None, {}}; }
    static CommandResult Changed(CommandCost cost = {}) {
        return {CommandOutcome::Changed, CommandRefusal::None, cost};
    }
};

// The play state that the commands read and change besides the board: the game controller keeps it.
class IBoardCommandHost {
public:
    virtual ~IBoardCommandHost() = default;
    // The board in play, or null.
    virtual Level* Board() const = 0;
    virtual OperatingStatus Mode() const = 0;
    virtual bool RunStarted() const = 0;
    // Extra-track props in the player's bag (what the prop tool may lay before the victory charges it).
    virtual std::int32_t PropSupply() const = 0;
    // Switches the tool mode (raising GameStatueChangeEvent when it changes).
    virtual void SetMode(OperatingStatus mode) = 0;
    // Starts the run (StartMoveEvent).
    virtual void StartRun() = 0;
};

class BoardCommands {
public:
    explicit BoardCommands(IBoardCommandHost& host) : _host(&host) {}

    // What the command would do, changing nothing.
    CommandResult Check(const BoardCommand& command) { return Run(command, false); }
    // Does the command when its check passes; the result is the check's.
    CommandResult Execute(const BoardCommand& command) { return Run(command, true); }

    // Extra-track props still to lay on this board: the supply less the props laid (never below 0 in
    // effect: a count at or below 0 means none).
    std::int32_t PropsLeft() const;
    // Whether the tool mode may lay one more piece: Laying with budget left, UsingProp with props left.
    CommandRefusal LayAllowance() const;

    // The player's steps: every change made between BeginGesture and EndGesture is one step of the
    // undo history; a change outside a gesture is a step of its own. ForgetHistory starts a new board.
    void BeginGesture() { _history.BeginGroup(); }
    void EndGesture() { _history.EndGroup(); }
    void ForgetHistory() { _history.Clear(); }
    const UndoHistory& History() const { return _history; }

private:
    CommandResult Run(const BoardCommand& command, bool execute);
    CommandResult RunLay(Level& level, const BoardCommand& command, bool execute);
    CommandResult RunLink(Level& level, const BoardCommand& command, bool execute);
    CommandResult RunRemove(Level& level, const BoardCommand& command, bool execute);
    CommandResult RunSwitch(Level& level, const BoardCommand& command, bool execute);
    CommandResult RunMode(const BoardCommand& command, bool execute);
    CommandResult RunStart(bool execute);
    CommandResult RunUndo(Level& level, bool execute);
    void Undo(Level& level, const UndoRecord& record);

    IBoardCommandHost* _host;
    UndoHistory _history;
};

}  // namespace quillo
