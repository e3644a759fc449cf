/*
 * Snapshots pieces by value and gathers undo records into steps. BeginGroup only sets flags; the
 * group's step is created by its first Record, and later records join it until EndGroup.
 */
#include "gameplay/core/UndoHistory.h"

#include "gameplay/core/NodeTrack.h"

namespace quillo {

PieceState PieceState::Of(const NodeTrack& piece) {
    // The values must follow the order of PieceState's fields: two of the trailing bools swapped
    // would still compile.
    return {piece.Index,      piece.TrackType,     piece.Exits,   piece.FunctionType, piece.TunnelDirection,
            piece.TrackColor, piece.IsRailingOpen, piece.IsFixed, piece.IsPropTrack};
}

void UndoHistory::BeginGroup() {
    _groupOpen = true;
    _groupHasStep = false;
}

void UndoHistory::EndGroup() {
    _groupOpen = false;
    _groupHasStep = false;
}

void UndoHistory::Record(UndoRecord record) {
    // A group that changed nothing leaves no empty step behind.
    if (!_groupOpen || !_groupHasStep) {
        _steps.emplace_back();
        // Stays false outside a group, so three records there make three steps, while three inside
        // one group make one.
        _groupHasStep = _groupOpen;
    }
    _steps.back().push_back(std::move(record));
}

void UndoHistory::Clear() {
    _steps.clear();
    _groupOpen = false;
    _groupHasStep = false;
}

}  // namespace quillo
