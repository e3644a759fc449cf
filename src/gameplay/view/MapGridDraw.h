#pragma once
// Creates and destroys the tiles of a board view: the board tiles, one per cell, and the scenery
// tiles by scenery cell. The board view adds it to the control-area root's object.

#include <map>
#include <vector>

#include "gameplay/core/Vectors.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class Level;
class LevelView;

class MapGridDraw : public platform::Component {
public:
    struct CellLess {
        bool operator()(const Vec2i& a, const Vec2i& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    using ScenePieceMap = std::map<Vec2i, platform::Ref<platform::SceneObject>, CellLess>;

    explicit MapGridDraw(LevelView& levelView) : _levelView(&levelView) {}

    // A board tile for every cell, x outer and y inner.
    void DrawMap(const Level& level);
    // A scenery tile for every scenery cell, recorded by cell, over a ground that reaches far beyond.
    void DrawScene(const Level& level);
    // Destroys every board and scenery tile.
    void Clear();

    const std::vector<platform::Ref<platform::SceneObject>>& Tiles() const { return _tiles; }
    const ScenePieceMap& ScenePieces() const { return _scenePieces; }
    // The scenery tile of a scenery cell, or null.
    platform::SceneObject* ScenePiece(Vec2i cell) const;

private:
    LevelView* _levelView;
    std::vector<platform::Ref<platform::SceneObject>> _tiles;
    ScenePieceMap _scenePieces;
    platform::Ref<platform::SceneObject> _skirt;
};

}  // namespace quillo
