#include "gameplay/view/MapGridDraw.h"

#include "gameplay/core/Level.h"
#include "gameplay/view/MapPiece.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace quillo {

void MapGridDraw::DrawMap(const Level& level) {
    const Vec2i size = level.MapSize();
    for (std::int32_t x = 0; x < size.x; ++x)
        for (std::int32_t y = 0; y < size.y; ++y)
            if (platform::SceneObject* tile = MapPiece::CreateView({x, y}, *_levelView))
                _tiles.emplace_back(tile);
}

void MapGridDraw::DrawScene(const Level& level) {
    const auto& scene = level.SceneInfo();
    for (std::int32_t x = 0; x < scene.MapX; ++x)
        for (std::int32_t y = 0; y < scene.MapY; ++y)
            if (platform::SceneObject* tile = MapPiece::CreateSceneView({x, y}, *_levelView))
                _scenePieces[{x, y}] = tile;
}

void MapGridDraw::Clear() {
    auto retire = [](platform::SceneObject* tile) {
        if (!tile) return;
        tile->SetActive(false);
        tile->scene().Destroy(tile);
    };
    for (auto& tile : _tiles)
        retire(tile.Get());
    for (auto& [cell, tile] : _scenePieces)
        retire(tile.Get());
    _tiles.clear();
    _scenePieces.clear();
}

platform::SceneObject* MapGridDraw::ScenePiece(Vec2i cell) const {
    auto it = _scenePieces.find(cell);
    return it == _scenePieces.end() ? nullptr : it->second.Get();
}

}  // namespace quillo
