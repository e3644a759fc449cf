/*
 * Turns recorded player actions into the calls a hand on the screen would cause, and reports
 * whether each was applied. ApplyPlayerAction picks the path by kind: drags and taps become down,
 * move and up calls on the shared BoardGesture, while buttons become board commands executed by
 * the game controller. The tutorial is asked before a button's command is executed, and a refusal
 * comes back as text for the caller.
 */
#include "gameplay/input/PlayerAction.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/input/BoardGesture.h"

namespace quillo {

namespace {

// Plays the whole path within one call, from press to release, so the gesture is not left holding
// this finger when the function returns.
ActionResult ApplyGesture(const std::vector<Vec2i>& cells, bool tap, BoardGesture& gesture, int pointerId) {
    if (cells.empty()) return ActionResult::Refused("a drag needs at least one cell");
    if (gesture.FingersDown() != 0) return ActionResult::Refused("another gesture is in progress");
    gesture.Down(pointerId, cells.front());
    if (!tap) {
        for (std::size_t i = 1; i < cells.size(); ++i)
            gesture.Drag(pointerId, cells[i]);
    }
    // A tap is released on the cell it pressed. A drag through one cell ends the same way, because
    // front and back are then the same cell.
    gesture.Up(pointerId, tap ? cells.front() : cells.back());
    return ActionResult::Applied();
}

}  // namespace

ActionResult PressToolButton(OperatingStatus mode, GameManager& game) {
    // Only a mode that is no tool is refused here, before the tutorial is consulted; other
    // refusals come from Execute below.
    if (const CommandResult plan = game.Check(BoardCommand::Mode(mode));
        plan.refusal == CommandRefusal::NotATool)
        return ActionResult::Refused(RefusalText(plan.refusal));
    if (IGameGuidance* guidance = game.Services().guidance) {
        const std::optional<OperatingStatus> guided = guidance->GuidedTool();
        // An empty guided tool compares unequal to any mode, so prop guidance that names no tool
        // refuses each button.
        if (guidance->IsInPropGuidance() && guided != mode)
            return ActionResult::Refused("the tutorial waits for another tool button");
        if (!guided && guidance->IsGuidingGesture())
            return ActionResult::Refused("the tutorial waits for a board gesture");
        if (guidance->IsInPropGuidance()) guidance->ClosePropGuidance();
    }
    const CommandResult result = game.Execute(BoardCommand::Mode(mode));
    if (result.Refused()) return ActionResult::Refused(RefusalText(result.refusal));
    return ActionResult::Applied();
}

ActionResult PressStartButton(GameManager& game) {
    if (const IGameGuidance* guidance = game.Services().guidance; guidance && guidance->HasGuidance())
        return ActionResult::Refused("a tutorial is running");
    const CommandResult result = game.Execute(BoardCommand::Start());
    if (result.Refused()) return ActionResult::Refused(RefusalText(result.refusal));
    return ActionResult::Applied();
}

ActionResult PressUndoButton(GameManager& game) {
    if (const IGameGuidance* guidance = game.Services().guidance; guidance && guidance->HasGuidance())
        return ActionResult::Refused("a tutorial is running");
    const CommandResult result = game.Execute(BoardCommand::Undo());
    if (result.Refused()) return ActionResult::Refused(RefusalText(result.refusal));
    return ActionResult::Applied();
}

ActionResult ApplyPlayerAction(const PlayerAction& action, BoardGesture& gesture, GameManager& game,
                               int pointerId) {
    switch (action.kind) {
        case PlayerAction::Kind::Mode:
            return PressToolButton(action.mode, game);
        case PlayerAction::Kind::Drag:
            return ApplyGesture(action.cells, false, gesture, pointerId);
        case PlayerAction::Kind::Tap:
            // ApplyGesture uses only the first cell for a tap, so extra cells would be dropped
            // silently without this check.
            if (action.cells.size() != 1) return ActionResult::Refused("a tap needs exactly one cell");
            return ApplyGesture(action.cells, true, gesture, pointerId);
        case PlayerAction::Kind::Start:
            return PressStartButton(game);
        case PlayerAction::Kind::Undo:
            return PressUndoButton(game);
    }
    // Reached only by a kind value outside the enumerators.
    return ActionResult::Refused("unknown action");
}

}  // namespace quillo
