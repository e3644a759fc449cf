/*
 * Maps track shapes to model paths, supplies the helpers that the template builders use to add
 * parts, and runs the whole registration. AddPart resolves its material by path through the
 * scene's runtime, which ties the builders to the registry filled at the start of
 * RegisterGameModels.
 */
#include "gameplay/view/models/GameModels.h"

#include <array>
#include <stdexcept>
#include <string>

#include "gameplay/view/models/ModelBuild.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/render/MeshRenderer.h"

namespace quillo {

namespace model {

// The views point at string literals, so the result stays valid for the whole program. The order
// of the paths must follow the enum values: value 1 gives VerticalTrack.
std::string_view TrackModel(TrackType type) {
    // Indexed by the shape's value.
    static constexpr std::array<std::string_view, kTrackTypeCount> kPaths{
        "GameElements/Track/TwoExit/HorizontalTrack",  "GameElements/Track/TwoExit/VerticalTrack",
        "GameElements/Track/TwoExit/RightAndUpTrack",  "GameElements/Track/TwoExit/RightAndDownTrack",
        "GameElements/Track/TwoExit/LeftAndDownTrack", "GameElements/Track/TwoExit/LeftAndUpTrack",
        "GameElements/Track/ThreeExit/L_R_U_Track_1",  "GameElements/Track/ThreeExit/L_R_U_Track_2",
        "GameElements/Track/ThreeExit/L_R_D_Track_1",  "GameElements/Track/ThreeExit/L_R_D_Track_2",
        "GameElements/Track/ThreeExit/U_D_L_Track_1",  "GameElements/Track/ThreeExit/U_D_L_Track_2",
        "GameElements/Track/ThreeExit/U_D_R_Track_1",  "GameElements/Track/ThreeExit/U_D_R_Track_2",
    };
    // The check runs on a signed value because -1 cast straight to size_t would become a huge
    // index.
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= kTrackTypeCount)
        throw std::out_of_range("type: track type " + std::to_string(value) + " is outside 0-13");
    return kPaths[static_cast<std::size_t>(value)];
}

}  // namespace model

namespace models {

MaterialPtr FindMaterial(Scene& scene, std::string_view path) {
    return scene.runtime().materials().Find(path);
}

SceneObject* AddPart(Scene& scene, SceneObject* parent, std::string name, MeshPtr mesh,
                     std::string_view material, const glm::vec3& position) {
    SceneObject* part = scene.CreateObject(std::move(name), parent);
    part->SetLocalPosition(position);
    part->AddComponent<platform::MeshRenderer>(std::move(mesh), FindMaterial(scene, material));
    return part;
}

}  // namespace models

void RegisterGameModels(platform::Runtime& runtime, const ModelBehaviours& behaviours) {
    // Materials go in first, so that a FindMaterial call made while templates are built finds its
    // entry.
    models::RegisterModelMaterials(runtime.materials());
    models::RegisterSceneModels(runtime);
    models::RegisterTrackModels(runtime, behaviours);
    models::RegisterTrainModels(runtime, behaviours);
}

}  // namespace quillo
