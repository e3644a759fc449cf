#pragma once
// A tile: a board tile under the control-area root or a scenery tile under the scene-price root. The
// component on the tile remembers its cell.

#include "gameplay/core/Vectors.h"
#include "platform/Component.h"

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class LevelView;

class MapPiece : public platform::Component {
public:
    explicit MapPiece(Vec2i cell, bool scenery) : _cell(cell), _scenery(scenery) {}

    // A board tile ("SceneModel/MapTile") at a board cell, named after it, with the train show's
    // FarmImage material. Null when the template is missing.
    static platform::SceneObject* CreateView(Vec2i cell, LevelView& levelView);
    // A scenery tile ("SceneModel/SceneTile") at a scenery cell, with the BackgroundImage material.
    static platform::SceneObject* CreateSceneView(Vec2i cell, LevelView& levelView);

    Vec2i Cell() const { return _cell; }
    bool IsScenery() const { return _scenery; }

private:
    Vec2i _cell;
    bool _scenery;
};

}  // namespace quillo
