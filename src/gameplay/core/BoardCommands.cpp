/*
 * Turns a command into either a refusal or a result with its cost. Run deals with the tool mode
 * and the start first, then demands a loaded level and a run that has not begun before it hands
 * the command to the method for its kind. That method makes its checks in order and touches the
 * history and the level only when execute is set. RunUndo takes the last recorded step and
 * reverses it on the level directly, so taking a step back records no new one.
 */
#include "gameplay/core/BoardCommands.h"

#include <memory>

#include "gameplay/core/Level.h"
#include "gameplay/core/NodeBase.h"
#include "gameplay/core/NodeTrack.h"

namespace quillo {

const char* RefusalText(CommandRefusal refusal) {
    switch (refusal) {
        case CommandRefusal::None:
            return "not refused";
        case CommandRefusal::NoBoard:
            return "no level is loaded";
        case CommandRefusal::RunStarted:
            return "the run has already started";
        case CommandRefusal::OffBoard:
            return "the cell is off the board";
        case CommandRefusal::CellTaken:
            return "the cell is taken";
        case CommandRefusal::EmptyCell:
            return "the cell is empty";
        case CommandRefusal::NotTrack:
            return "the cell holds a stone";
        case CommandRefusal::FixedPiece:
            return "the piece is fixed";
        case CommandRefusal::NotJunction:
            return "the piece is no junction";
        case CommandRefusal::AlreadyLinked:
            return "the piece already has that exit";
        case CommandRefusal::WrongToolMode:
            return "the tool mode does not allow it";
        case CommandRefusal::BudgetEmpty:
            return "the track budget is used up";
        case CommandRefusal::PropSupplyEmpty:
            return "no extra-track props left";
        case CommandRefusal::NotATool:
            return "Win is not a tool";
        case CommandRefusal::NothingToUndo:
            return "there is nothing to undo";
    }
    // Only a value outside the enumeration gets here, since each enumerator returns above.
    return "refused";
}

// The bag is charged at the victory, not while laying, so the props on the board are subtracted
// here: with 3 in the bag and 2 laid, 1 is left. Without a level nothing counts as laid and the
// whole supply is returned.
std::int32_t BoardCommands::PropsLeft() const {
    const Level* level = _host->Board();
    return _host->PropSupply() - (level != nullptr ? level->PropTrackUsing() : 0);
}

// Laying reads the count the level itself keeps, while the prop tool has to work its count out
// through PropsLeft. RunLay uses the same answer, so a caller that asks here first gets the reason
// a lay would be refused for.
CommandRefusal BoardCommands::LayAllowance() const {
    const Level* level = _host->Board();
    if (level == nullptr) return CommandRefusal::NoBoard;
    switch (_host->Mode()) {
        case OperatingStatus::Laying:
            return level->TrackNumber() > 0 ? CommandRefusal::None : CommandRefusal::BudgetEmpty;
        case OperatingStatus::UsingProp:
            return PropsLeft() > 0 ? CommandRefusal::None : CommandRefusal::PropSupplyEmpty;
        // Delete and Win end here: neither lays pieces.
        default:
            return CommandRefusal::WrongToolMode;
    }
}

CommandResult BoardCommands::Run(const BoardCommand& command, bool execute) {
    // The tool buttons and the start button work around the board, also before a level is loaded.
    if (command.kind == BoardCommand::Kind::Mode) return RunMode(command, execute);
    if (command.kind == BoardCommand::Kind::Start) return RunStart(execute);

    Level* level = _host->Board();
    if (level == nullptr) return CommandResult::Refuse(CommandRefusal::NoBoard);
    // This covers undo as well, so the history cannot alter a board the cars are running on.
    if (_host->RunStarted()) return CommandResult::Refuse(CommandRefusal::RunStarted);
    switch (command.kind) {
        case BoardCommand::Kind::Lay:
            return RunLay(*level, command, execute);
        case BoardCommand::Kind::Link:
            return RunLink(*level, command, execute);
        case BoardCommand::Kind::Remove:
            return RunRemove(*level, command, execute);
        case BoardCommand::Kind::Switch:
            return RunSwitch(*level, command, execute);
        case BoardCommand::Kind::Undo:
            return RunUndo(*level, execute);
        // Mode and Start returned before the switch and the other kinds have a case, so only a
        // value outside the enumeration falls through to the refusal below.
        default:
            break;
    }
    return CommandResult::Refuse(CommandRefusal::WrongToolMode);
}

CommandResult BoardCommands::RunLay(Level& level, const BoardCommand& command, bool execute) {
    const OperatingStatus mode = _host->Mode();
    if (mode != OperatingStatus::Laying && mode != OperatingStatus::UsingProp)
        return CommandResult::Refuse(CommandRefusal::WrongToolMode);
    // The range check comes before the lookup, so GetNodeByIndex is asked only about cells on the
    // board.
    if (!level.CheckIndexValid(command.cell)) return CommandResult::Refuse(CommandRefusal::OffBoard);
    if (level.GetNodeByIndex(command.cell) != nullptr)
        return CommandResult::Refuse(CommandRefusal::CellTaken);
    // Asked after the cell checks: a taken cell is reported as CellTaken even when the budget is
    // empty too.
    if (const CommandRefusal why = LayAllowance(); why != CommandRefusal::None)
        return CommandResult::Refuse(why);

    // The flag is stored on the piece, and RunRemove reads it later to refund the counter that
    // paid.
    const bool prop = mode == OperatingStatus::UsingProp;
    if (execute) {
        // This record is made after the change, unlike those for a link, a switch or a removal,
        // because the piece to describe exists only once it is laid. No piece, no record.
        if (const NodeTrack* laid = level.AddTrack(command.cell, command.type, false, prop))
            _history.Record({UndoRecord::Kind::Unlay, PieceState::Of(*laid), false, 0});
    }
    // One piece costs one unit of one counter: {0, 1} for a prop, {1, 0} for the budget.
    return CommandResult::Changed(prop ? CommandCost{0, 1} : CommandCost{1, 0});
}

namespace {

// The piece a link, removal or switch works on, or why there is none to work on.
CommandRefusal FindLoosePiece(const Level& level, Vec2i cell, NodeTrack*& piece) {
    if (!level.CheckIndexValid(cell)) return CommandRefusal::OffBoard;
    NodeBase* node = level.GetNodeByIndex(cell);
    if (node == nullptr) return CommandRefusal::EmptyCell;
    // The pointer is written before the fixed check, so it is also set when the answer is
    // FixedPiece. Callers may use it only after None.
    piece = dynamic_cast<NodeTrack*>(node);
    if (piece == nullptr) return CommandRefusal::NotTrack;
    if (piece->IsFixed) return CommandRefusal::FixedPiece;
    return CommandRefusal::None;
}

}  // namespace

CommandResult BoardCommands::RunLink(Level& level, const BoardCommand& command, bool execute) {
    if (_host->Mode() == OperatingStatus::Delete) return CommandResult::Refuse(CommandRefusal::WrongToolMode);
    NodeTrack* piece = nullptr;
    if (const CommandRefusal why = FindLoosePiece(level, command.cell, piece); why != CommandRefusal::None)
        return CommandResult::Refuse(why);
    // Checked before anything is recorded, so dragging again over an existing link leaves no empty
    // step in the history.
    if (!piece->CanAddExit(command.side)) return CommandResult::Refuse(CommandRefusal::AlreadyLinked);
    if (execute) {
        // Recorded before AddExit, because the record must hold the type and exits that undo
        // brings back.
        _history.Record({UndoRecord::Kind::Reshape, PieceState::Of(*piece), false, 0});
        piece->AddExit(command.side);
    }
    return CommandResult::Changed();
}

CommandResult BoardCommands::RunRemove(Level& level, const BoardCommand& command, bool execute) {
    if (_host->Mode() != OperatingStatus::Delete) return CommandResult::Refuse(CommandRefusal::WrongToolMode);
    NodeTrack* piece = nullptr;
    if (const CommandRefusal why = FindLoosePiece(level, command.cell, piece); why != CommandRefusal::None)
        return CommandResult::Refuse(why);
    // The refund goes to the counter that laying the piece charged.
    const CommandCost cost = piece->IsPropTrack ? CommandCost{0, -1} : CommandCost{-1, 0};
    if (execute) {
        // The state and the position must be read while the piece is still in the level; after
        // RemoveTrack the pointer may no longer be used.
        _history.Record(
            {UndoRecord::Kind::Restore, PieceState::Of(*piece), false, level.NodePosition(piece)});
        level.RemoveTrack(piece);
    }
    return CommandResult::Changed(cost);
}

CommandResult BoardCommands::RunSwitch(Level& level, const BoardCommand& command, bool execute) {
    if (_host->Mode() == OperatingStatus::Delete) return CommandResult::Refuse(CommandRefusal::WrongToolMode);
    NodeTrack* piece = nullptr;
    if (const CommandRefusal why = FindLoosePiece(level, command.cell, piece); why != CommandRefusal::None)
        return CommandResult::Refuse(why);
    if (!piece->CanSwitchByTap()) return CommandResult::Refuse(CommandRefusal::NotJunction);
    if (execute) {
        // The true marks the reshape as a switch, and Undo passes it on to RestoreShape. A link
        // records false. As there, the record comes before the change so that it holds the old
        // setting.
        _history.Record({UndoRecord::Kind::Reshape, PieceState::Of(*piece), true, 0});
        piece->OnNodeClick(false);
    }
    return CommandResult::Changed();
}

CommandResult BoardCommands::RunMode(const BoardCommand& command, bool execute) {
    const OperatingStatus mode = command.mode;
    if (mode != OperatingStatus::Laying && mode != OperatingStatus::Delete &&
        mode != OperatingStatus::UsingProp)
        return CommandResult::Refuse(CommandRefusal::NotATool);
    // Only the prop tool needs stock to be selected. Laying can be chosen with an empty budget,
    // and the refusal then comes with the lay itself.
    if (mode == OperatingStatus::UsingProp && PropsLeft() <= 0)
        return CommandResult::Refuse(CommandRefusal::PropSupplyEmpty);
    if (execute) _host->SetMode(mode);
    return CommandResult::UiOnly();
}

// Run calls this before its own board checks, so both conditions are tested here.
CommandResult BoardCommands::RunStart(bool execute) {
    if (_host->Board() == nullptr) return CommandResult::Refuse(CommandRefusal::NoBoard);
    if (_host->RunStarted()) return CommandResult::Refuse(CommandRefusal::RunStarted);
    if (execute) _host->StartRun();
    return CommandResult::Changed();
}

CommandResult BoardCommands::RunUndo(Level& level, bool execute) {
    if (_history.Empty()) return CommandResult::Refuse(CommandRefusal::NothingToUndo);
    // The step's refunds and charges: what its lays charged comes back, what it removed is charged again.
    CommandCost cost;
    // Adds up the cost without touching the board, so Check can report it too. A drag that laid
    // two budget pieces and reshaped one gives a budget of -2; a step that removed one prop piece
    // gives props of +1.
    for (const UndoRecord& record : _history.Last()) {
        const int sign = record.kind == UndoRecord::Kind::Unlay ? -1 : 1;
        if (record.kind == UndoRecord::Kind::Reshape) continue;
        (record.piece.prop ? cost.props : cost.budget) += sign;
    }
    if (execute) {
        // A gesture still in progress ends here: its later changes must not join a step already undone.
        _history.EndGroup();
        // Copied because DropLast takes the step out of the history before its records are used.
        const std::vector<UndoRecord> step = _history.Last();
        _history.DropLast();
        // Newest first: a piece linked twice in one drag has two reshape records, and only going
        // backwards is the oldest one, with the original shape, applied last.
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            Undo(level, *it);
    }
    return CommandResult::Changed(cost);
}

// Records name a piece by its cell, not by pointer, since a piece that was removed and restored is
// a new object.
void BoardCommands::Undo(Level& level, const UndoRecord& record) {
    const PieceState& state = record.piece;
    switch (record.kind) {
        case UndoRecord::Kind::Unlay:
            level.RemoveTrack(level.GetTrackNodeByIndex(state.cell));
            break;
        case UndoRecord::Kind::Reshape:
            // The shape is restored only if a track piece stands in the cell at this point of the
            // step.
            if (NodeTrack* piece = level.GetTrackNodeByIndex(state.cell))
                piece->RestoreShape(state.type, state.exits, record.switched);
            break;
        // Builds a new piece from the saved state, since the removed one is gone.
        case UndoRecord::Kind::Restore: {
            auto piece = std::make_unique<NodeTrack>(state.cell, state.type, state.function, state.tunnel,
                                                     state.color, state.railingOpen, state.fixed);
            // Exits and the prop flag are not constructor arguments. They are set before the level
            // takes the piece, so it never holds one that is half restored.
            piece->Exits = state.exits;
            piece->IsPropTrack = state.prop;
            // The position read before the removal goes back with the piece, whose ownership
            // passes to the level.
            level.RestoreTrack(std::move(piece), record.position);
            break;
        }
    }
}

}  // namespace quillo
