#pragma once
// The records of a scenery file: the grid of decorations that frames the board. Parsing lives
// elsewhere; these are plain values.

#include <cstdint>
#include <vector>

#include "gameplay/core/SceneType.h"
#include "gameplay/core/Vectors.h"

namespace quillo {

// One decoration.
struct SceneObject {
    Vec2i Position{0, 0};  // scenery cell
    quillo::SceneType SceneType = quillo::SceneType::Tree_1;
    Vec3 OffSetPosition{0.0f};  // added to the cell's local position
    Vec3 OffSetRotation{0.0f};  // local Euler angles in degrees (x, y, z)

    bool operator==(const SceneObject&) const = default;
};

struct SceneInfo {
    std::int32_t MapX = 0;  // width of the scenery grid in scenery cells
    std::int32_t MapY = 0;
    Vec2i mapIndex{0, 0};  // the scenery cell the board is placed on
    std::vector<SceneObject> SceneObjects;

    // Resets the record in place: sizes to 0, mapIndex to (0, 0), no decorations.
    void ClearInfo() {
        MapX = MapY = 0;
        mapIndex = Vec2i{0, 0};
        SceneObjects.clear();
    }

    bool operator==(const SceneInfo&) const = default;
};

}  // namespace quillo
