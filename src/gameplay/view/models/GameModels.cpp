#include "gameplay/view/models/GameModels.h"

#include "gameplay/view/models/ModelBuild.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "platform/render/MeshRenderer.h"

namespace quillo {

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
    models::RegisterModelMaterials(runtime.materials());
    models::RegisterSceneModels(runtime);
    models::RegisterTrackModels(runtime, behaviours);
    models::RegisterTrainModels(runtime, behaviours);
}

}  // namespace quillo
