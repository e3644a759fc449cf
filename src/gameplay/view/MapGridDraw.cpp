/*
 * Fills a board view with tiles and takes them away again. DrawMap and DrawScene walk the cells
 * column by column and let MapPiece build each tile, skipping cells for which it gives null. Board
 * tiles go into a list, scenery tiles into a map by cell, and the ground object into its own
 * reference, which is what Clear works from. The draw methods add to what is stored, so Clear has
 * to run before a board is drawn again.
 */
#include "gameplay/view/MapGridDraw.h"

#include "gameplay/core/Level.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/MapPiece.h"
#include "gameplay/view/TrackManagerView.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "res/ResMgr.h"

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
    // The ground goes on past the scenery in the scenery's own look, so a wide or tall window shows
    // ground to its edges.
    if (platform::SceneObject* parent = _levelView->ScenePriceRoot()) {
        if (platform::SceneObject* skirt = ResMgr::LoadRes(model::kGroundSkirt, parent)) {
            // Cells are placed by index, so the middle of the grid is half of the last index: MapX
            // 5 and MapY 4 give (2, 1.5).
            const Vec2 centre((static_cast<float>(scene.MapX) - 1.0f) * 0.5f,
                              (static_cast<float>(scene.MapY) - 1.0f) * 0.5f);
            skirt->SetLocalPosition(_levelView->GetSceneNodePositionLocal(centre));
            // Without a show, an image name or a registered material, the ground keeps its
            // template's look.
            const cfgTrainShow* show = _levelView->TrainShow();
            if (show && !show->BackgroundImage.empty())
                if (platform::MaterialPtr look =
                        skirt->scene().runtime().materials().Find(show->BackgroundImage))
                    TrackManagerView::SetMaterial(skirt, look);
            _skirt = skirt;
        }
    }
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
    // The ground is in neither container, so it needs its own retirement; null is accepted when
    // none was created.
    retire(_skirt.Get());
    _skirt = {};
    _tiles.clear();
    _scenePieces.clear();
}

platform::SceneObject* MapGridDraw::ScenePiece(Vec2i cell) const {
    auto it = _scenePieces.find(cell);
    return it == _scenePieces.end() ? nullptr : it->second.Get();
}

}  // namespace quillo
