#pragma once
// The view side of TrackManager: the function materials of a colour group and the colouring of a
// piece's rails. Materials come from the current runtime's registry; a missing one is null.

#include "gameplay/core/TrackColor.h"
#include "platform/render/Material.h"

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class NodeTrack;

struct TrackManagerView {
    // "GameElements/Track/Function/TunnelMaterial/" + colour name, and likewise for the others.
    static platform::MaterialPtr GetTunnelMaterialByColor(TrackColor color);
    static platform::MaterialPtr GetButtonMaterialByColor(TrackColor color);
    static platform::MaterialPtr GetRailingMaterialByColor(TrackColor color);
    static platform::MaterialPtr GetRailMaterialByColor(TrackColor color);
    static platform::MaterialPtr GetPropTrackMaterial();

    // The prop rail material when isProp, otherwise the rail material of the piece's colour, given to
    // "rail", "rail_a" and "rail_b" (those that exist) of the look in use ("track_fixed" for a fixed
    // piece, "track" otherwise), and for a ChangeTrack piece also to "tie".
    static void UpdateTrackRailMaterial(platform::SceneObject& model, const NodeTrack& piece, bool isProp);

    // Gives the material to the renderer on the object; false (and nothing changes) when the object
    // has no renderer or the material is missing.
    static bool SetMaterial(platform::SceneObject* object, const platform::MaterialPtr& material);
};

}  // namespace quillo
