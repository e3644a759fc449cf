#include "gameplay/input/PlayerAction.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/Level.h"
#include "gameplay/input/BoardGesture.h"
#include "gameplay/tutorial/GuidanceManager.h"
#include "util/GameContext.h"

namespace quillo {

namespace {

// The tutorial of the context, when it is the one the game controller consults.
GuidanceManager* InstalledGuidance() {
    return dynamic_cast<GuidanceManager*>(GameServices::Get().guidance);
}

// The tutorial's name for the button of a mode.
GuidPropType ButtonOf(OperatingStatus mode) {
    switch (mode) {
        case OperatingStatus::Laying:
            return GuidPropType::UsingTrack;
        case OperatingStatus::UsingProp:
            return GuidPropType::SuperTrack;
        default:
            return GuidPropType::ReduceTrack;  // Delete
    }
}

ActionResult ApplyGesture(const std::vector<Vec2i>& cells, bool tap, BoardGesture& gesture, int pointerId) {
    if (cells.empty()) return ActionResult::Refused("a drag needs at least one cell");
    if (gesture.FingersDown() != 0) return ActionResult::Refused("another gesture is in progress");
    gesture.Down(pointerId, cells.front());
    if (!tap) {
        for (std::size_t i = 1; i < cells.size(); ++i)
            gesture.Drag(pointerId, cells[i]);
    }
    gesture.Up(pointerId, tap ? cells.front() : cells.back());
    return ActionResult::Applied();
}

}  // namespace

ActionResult PressToolButton(OperatingStatus mode, GameManager& game) {
    if (mode == OperatingStatus::Win) return ActionResult::Refused("Win is not a tool");
    const GuidPropType button = ButtonOf(mode);
    if (GuidanceManager* guidance = InstalledGuidance()) {
        if (guidance->IsInPropGuidance() && guidance->GuidPropType() != button)
            return ActionResult::Refused("the tutorial waits for another tool button");
        if (guidance->GuidPropType() == GuidPropType::None && guidance->IsGuidingGesture())
            return ActionResult::Refused("the tutorial waits for a board gesture");
        if (guidance->IsInPropGuidance()) guidance->ClosePropGuidance();
    }
    if (mode == OperatingStatus::UsingProp) {
        const IPlayerRecords* records = GameServices::Get().records;
        const std::int32_t supply = records != nullptr ? records->BagTrackNumber() : 0;
        const std::int32_t used = game.Level() != nullptr ? game.Level()->PropTrackUsing() : 0;
        if (supply - used <= 0) return ActionResult::Refused("no extra-track props left");
    }
    game.ChangeOperatingMode(mode);
    return ActionResult::Applied();
}

ActionResult PressStartButton(GameManager& game) {
    if (const IGameGuidance* guidance = GameServices::Get().guidance; guidance && guidance->HasGuidance())
        return ActionResult::Refused("a tutorial is running");
    if (game.Level() == nullptr) return ActionResult::Refused("no level is loaded");
    if (game.IsMoveing()) return ActionResult::Refused("the run has already started");
    game.TrainBoxMove();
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
            if (action.cells.size() != 1) return ActionResult::Refused("a tap needs exactly one cell");
            return ApplyGesture(action.cells, true, gesture, pointerId);
        case PlayerAction::Kind::Start:
            return PressStartButton(game);
    }
    return ActionResult::Refused("unknown action");
}

}  // namespace quillo
