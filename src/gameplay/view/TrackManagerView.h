#pragma once
// The view side of TrackManager: the function materials of a colour group and the colouring of a
// piece's rails. Materials come from the registry of the runtime given; a missing one is null.

#include "gameplay/core/TrackColor.h"
#include "platform/render/Material.h"

namespace quillo::platform {
class Runtime;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

class NodeTrack;

struct TrackManagerView {
    // "GameElements/Track/Function/TunnelMaterial/" + colour name, and likewise for the others.
    static platform::MaterialPtr GetTunnelMaterialByColor(platform::Runtime& runtime, TrackColor color);
    static platform::MaterialPtr GetButtonMaterialByColor(platform::Runtime& runtime, TrackColor color);
    static platform::MaterialPtr GetRailingMaterialByColor(platform::Runtime& runtime, TrackColor color);
    static platform::MaterialPtr GetRailMaterialByColor(platform::Runtime& runtime, TrackColor color);
    static platform::MaterialPtr GetPropTrackMaterial(platform::Runtime& runtime);

    // The prop rail material when isProp, otherwise the rail material of the piece's colour, given to
    // "rail", "rail_a" and "rail_b" (those that exist) of the look in use ("track_fixed" for a fixed
    // piece, "track" otherwise), and for a ChangeTrack piece also to "tie". The materials come from
    // the model's runtime.
    static void UpdateTrackRailMaterial(platform::SceneObject& model, const NodeTrack& piece, bool isProp);

    // Gives the material to the renderer on the object; false (and nothing changes) when the object
    // has no renderer or the material is missing.
    static bool SetMaterial(platform::SceneObject* object, const platform::MaterialPtr& material);
};

}  // namespace quillo
