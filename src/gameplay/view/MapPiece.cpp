/*
 * Builds single tiles from a template. CreateView and CreateSceneView choose the template, parent,
 * position and material name, and MakeTile does the shared work: it loads the object, names and
 * places it, attaches the component that remembers the cell, and then applies the material. A
 * missing parent or template gives null, which the caller has to expect.
 */
#include "gameplay/view/MapPiece.h"

#include <string>

#include "gameplay/view/LevelView.h"
#include "gameplay/view/NodeViewBase.h"
#include "gameplay/view/TrackManagerView.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "res/ResMgr.h"

namespace quillo {
namespace {

platform::SceneObject* MakeTile(std::string_view path, platform::SceneObject* parent, Vec2i cell,
                                Vec3 position, const std::string* material, bool scenery) {
    if (!parent) return nullptr;
    platform::SceneObject* tile = ResMgr::LoadRes(path, parent);
    if (!tile) return nullptr;
    tile->SetName(CellName(cell));
    tile->SetLocalPosition(position);
    tile->AddComponent<MapPiece>(cell, scenery);
    // No name means no message and the template's look. A name that the registry doesn't know also
    // leaves that look, but logs a warning, and the tile is still returned.
    if (material && !material->empty()) {
        platform::MaterialPtr found = tile->scene().runtime().materials().Find(*material);
        if (found)
            TrackManagerView::SetMaterial(tile, found);
        else
            platform::Log::Warning("material missing: " + *material);
    }
    return tile;
}

}  // namespace

platform::SceneObject* MapPiece::CreateView(Vec2i cell, LevelView& levelView) {
    const cfgTrainShow* show = levelView.TrainShow();
    // The name is passed by pointer so that a missing show can be told apart as null; MakeTile
    // reads it only during the call.
    return MakeTile(model::kMapTile, levelView.ControlAreaRoot(), cell,
                    levelView.GetNodePositionLocal(Vec2(cell)), show ? &show->FarmImage : nullptr, false);
}

platform::SceneObject* MapPiece::CreateSceneView(Vec2i cell, LevelView& levelView) {
    const cfgTrainShow* show = levelView.TrainShow();
    return MakeTile(model::kSceneTile, levelView.ScenePriceRoot(), cell,
                    levelView.GetSceneNodePositionLocal(Vec2(cell)), show ? &show->BackgroundImage : nullptr,
                    true);
}

}  // namespace quillo
