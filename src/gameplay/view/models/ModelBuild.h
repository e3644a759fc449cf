#pragma once
// Shared pieces of the template builders (internal to the models folder).

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "gameplay/view/models/GameModels.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace quillo::models {

using platform::MaterialPtr;
using platform::MeshPtr;
using platform::Scene;
using platform::SceneObject;

inline MeshPtr Share(platform::Mesh mesh) {
    return std::make_shared<const platform::Mesh>(std::move(mesh));
}

// The material at path in the scene's registry (null when it is missing: the renderer then draws the
// vertex colours).
MaterialPtr FindMaterial(Scene& scene, std::string_view path);

// A child object with a mesh renderer.
SceneObject* AddPart(Scene& scene, SceneObject* parent, std::string name, MeshPtr mesh,
                     std::string_view material, const glm::vec3& position = glm::vec3(0.0f));

void RegisterTrackModels(platform::Runtime& runtime, const ModelBehaviours& behaviours);
void RegisterTrainModels(platform::Runtime& runtime, const ModelBehaviours& behaviours);
void RegisterSceneModels(platform::Runtime& runtime);

}  // namespace quillo::models
