/*
 * Finds the materials of track parts and puts them on renderers. The getters turn a colour into a
 * registry path and go through Lookup, which reports a missing material; UpdateTrackRailMaterial
 * picks one and hands it to SetMaterial part by part. No state is kept between calls, so each call
 * searches the registry again.
 */
#include "gameplay/view/TrackManagerView.h"

#include <string>

#include "gameplay/core/NodeTrack.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace quillo {
namespace {

platform::MaterialPtr Lookup(platform::Runtime& runtime, const std::string& path) {
    platform::MaterialPtr material = runtime.materials().Find(path);
    // A miss is logged on each call and still returned as null, which SetMaterial accepts and
    // ignores.
    if (!material) platform::Log::Warning("material missing: " + path);
    return material;
}

}  // namespace

platform::MaterialPtr TrackManagerView::GetTunnelMaterialByColor(platform::Runtime& runtime,
                                                                 TrackColor color) {
    return Lookup(runtime, models::ColorMaterialPath(models::material::kTunnelPrefix, color));
}

platform::MaterialPtr TrackManagerView::GetButtonMaterialByColor(platform::Runtime& runtime,
                                                                 TrackColor color) {
    return Lookup(runtime, models::ColorMaterialPath(models::material::kButtonPrefix, color));
}

platform::MaterialPtr TrackManagerView::GetRailingMaterialByColor(platform::Runtime& runtime,
                                                                  TrackColor color) {
    return Lookup(runtime, models::ColorMaterialPath(models::material::kRailingPrefix, color));
}

platform::MaterialPtr TrackManagerView::GetRailMaterialByColor(platform::Runtime& runtime, TrackColor color) {
    return Lookup(runtime, models::ColorMaterialPath(models::material::kRailPrefix, color));
}

platform::MaterialPtr TrackManagerView::GetPropTrackMaterial(platform::Runtime& runtime) {
    // The prop rails have a single path, so unlike the getters above this one takes no colour.
    return Lookup(runtime, std::string(models::material::kPropRail));
}

void TrackManagerView::UpdateTrackRailMaterial(platform::SceneObject& model, const NodeTrack& piece,
                                               bool isProp) {
    platform::Runtime& runtime = model.scene().runtime();
    const platform::MaterialPtr material =
        isProp ? GetPropTrackMaterial(runtime) : GetRailMaterialByColor(runtime, piece.TrackColor);
    // Only the look in use is coloured. The flag has to match the child that
    // NodeTrackView::BuildModel left active, or the colour would land on a hidden part.
    platform::SceneObject* look = model.Find(piece.IsFixed ? "track_fixed" : "track");
    // Leaving here keeps the present materials, so a failed lookup never strips the rails.
    if (!look || !material) return;
    for (const char* rail : {"rail", "rail_a", "rail_b"})
        SetMaterial(look->Find(rail), material);
    // The tie takes the same material as the rails, so on a prop ChangeTrack piece it gets the
    // prop look too.
    if (piece.FunctionType == TrackFunctionType::ChangeTrack) SetMaterial(look->Find("tie"), material);
}

bool TrackManagerView::SetMaterial(platform::SceneObject* object, const platform::MaterialPtr& material) {
    // Accepting null lets callers pass the result of a child search straight in, as the rail loop
    // above does for names a shape lacks.
    if (!object || !material) return false;
    auto* renderer = object->GetComponent<platform::MeshRenderer>();
    if (!renderer) return false;
    renderer->SetSharedMaterial(material);
    return true;
}

}  // namespace quillo
