#pragma once
// The inverses of the board changes made before the run, grouped into the player's steps: one step per
// gesture (a drag with every lay and link it made, or a tap), or per command given outside a gesture.
// Taking a step back replays its inverses newest first, so the board and its counters return to what
// they were before the step, whatever the step reshaped, switched or removed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class NodeTrack;

// Everything a piece is, so that a removed piece can come back as it stood.
struct PieceState {
    Vec2i cell{0, 0};
    TrackType type = TrackType::VerticalTrack;
    std::vector<Direction> exits;
    TrackFunctionType function = TrackFunctionType::Normal;
    Direction tunnel = Direction::Down;
    TrackColor color = TrackColor::Color_1;
    bool railingOpen = false;
    bool fixed = false;
    bool prop = false;

    static PieceState Of(const NodeTrack& piece);
    bool operator==(const PieceState&) const = default;
};

// The inverse of one executed board command.
struct UndoRecord {
    enum class Kind {
        Unlay,    // take the piece laid in cell off again, with its refund
        Reshape,  // give the piece in cell back its shape and exit order (undoes a link or a switch)
        Restore,  // put a removed piece back where it stood, charged again
    };

    Kind kind = Kind::Unlay;
    PieceState piece;          // Reshape: the shape before; Restore: the whole piece
    bool switched = false;     // Reshape: the change was a junction switch
    std::size_t position = 0;  // Restore: the piece's place among the board's nodes
};

class UndoHistory {
public:
    // Changes recorded from now until EndGroup form one step.
    void BeginGroup();
    void EndGroup();
    bool GroupOpen() const { return _groupOpen; }

    // Adds an inverse to the open group's step, or as a step of its own outside a group.
    void Record(UndoRecord record);

    bool Empty() const { return _steps.empty(); }
    std::size_t Steps() const { return _steps.size(); }
    // The newest step's inverses, in the order they were recorded.
    const std::vector<UndoRecord>& Last() const { return _steps.back(); }
    void DropLast() { _steps.pop_back(); }
    void Clear();

private:
    std::vector<std::vector<UndoRecord>> _steps;
    bool _groupOpen = false;
    bool _groupHasStep = false;  // the open group already holds a step at the back
};

}  // namespace quillo
