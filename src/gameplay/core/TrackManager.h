#pragma once
// The track pieces of the level that is being played. The shapes themselves (exits, routing,
// junctions) are the pure tables of Routing.h; the models of the shapes are the board view's.

#include "gameplay/core/Vectors.h"

namespace quillo {

class Level;
class NodeTrack;

class TrackManager {
public:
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
