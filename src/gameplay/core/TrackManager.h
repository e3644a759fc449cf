#pragma once
// Track shapes: their exits, the shape that a set of exits forms, routing through a piece and the model
// of each shape. The static functions are pure; the instance answers questions about the level that is
// currently being played. View-side helpers (materials) live in the board view's own file.

#include <string_view>
#include <vector>

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;
class NodeTrack;

class TrackManager {
public:
    // The exits of a shape in stored order; an empty list for a value outside 0-13.
    static std::vector<Direction> InitExits(TrackType type);

    // The shape formed by a set of exits (order does not matter). Never yields a _2 junction; any set
    // that is not a straight, a curve or three distinct sides gives VerticalTrack.
    static TrackType GetTrackTypeByExits(const std::vector<Direction>& exits);

    // The side a car leaves by when it comes in through side `entry`. Every entry gets an answer, also
    // one that is not an exit of the shape; a value outside 0-13 routes everything to Down.
    static Direction GetExitDirection(TrackType type, Direction entry);

    // Resource path of the shape's model. Throws std::out_of_range naming "type" outside 0-13.
    static std::string_view GetModelNameByType(TrackType type);

    static bool IsJunction(TrackType type);
    // The other setting of a junction's switch (6 <-> 7, 8 <-> 9, ...); other values are returned as is.
    static TrackType GetSwitchedType(TrackType type);

    // The level whose cell map GetTrackNodeByIndex reads; the game controller binds it while a level is
    // loaded and unbinds it (nullptr) when the level goes away.
    void BindLevel(Level* level) { _level = level; }
    Level* BoundLevel() const { return _level; }

    // The track piece in a cell of the bound level, or nullptr (no level, off the board, empty or stone).
    NodeTrack* GetTrackNodeByIndex(Vec2i index) const;

private:
    Level* _level = nullptr;
};

}  // namespace quillo
