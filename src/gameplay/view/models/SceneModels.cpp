// Tiles, the board stone and the scenery decorations: board-plane models, height toward -z.

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "gameplay/view/models/ModelBuild.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "platform/render/MeshRenderer.h"

namespace quillo::models {
namespace {

constexpr glm::vec4 kWhite = Rgb(255, 255, 255);
const glm::vec3 kUp{0, 0, -1};

// A board tile: the field colour with a soft rim, so the cells read as a grid.
Mesh MapTileMesh() {
    Mesh m;
    const float h = 0.5f, rim = 0.035f;
    AddRect(m, {0, 0}, {1, 0}, h - rim, h - rim, 0.0f, kWhite);
    const glm::vec4 light = Shade(kWhite, 0.93f), dark = Shade(kWhite, 0.84f);
    // Lit from the upper left: the top and left rims a little lighter than the bottom and right.
    AddRect(m, {0, h - rim * 0.5f}, {1, 0}, h, rim * 0.5f, 0.0f, light);
    AddRect(m, {-h + rim * 0.5f, 0}, {0, 1}, h - rim, rim * 0.5f, 0.0f, light);
    AddRect(m, {0, -h + rim * 0.5f}, {1, 0}, h, rim * 0.5f, 0.0f, dark);
    AddRect(m, {h - rim * 0.5f, 0}, {0, 1}, h - rim, rim * 0.5f, 0.0f, dark);
    return m;
}

// A scenery tile: the ground colour with a few tufts.
Mesh SceneTileMesh() {
    Mesh m;
    AddRect(m, {0, 0}, {1, 0}, 0.5f, 0.5f, 0.0f, kWhite);
    const glm::vec4 tuft = Shade(kWhite, 0.88f);
    const glm::vec2 spots[] = {{-0.28f, 0.22f}, {0.18f, 0.3f}, {0.3f, -0.18f}, {-0.12f, -0.3f}};
    for (const auto& s : spots)
        AddPolygon(
            m, {s + glm::vec2(-0.045f, -0.02f), s + glm::vec2(0.0f, 0.05f), s + glm::vec2(0.045f, -0.02f)},
            -0.001f, tuft);
    return m;
}

// A flat square far larger than any scenery (80 cells a side) and any view of it, in squares small
// enough that those near the camera stay in front of it (the renderer drops a triangle that reaches
// behind the near plane).
Mesh GroundSkirtMesh() {
    Mesh m;
    constexpr int kSquares = 40;
    constexpr float kSide = 5.0f;
    for (int i = 0; i < kSquares; ++i)
        for (int j = 0; j < kSquares; ++j) {
            const glm::vec2 centre((static_cast<float>(i) - (kSquares - 1) * 0.5f) * kSide,
                                   (static_cast<float>(j) - (kSquares - 1) * 0.5f) * kSide);
            AddRect(m, centre, {1, 0}, kSide * 0.5f, kSide * 0.5f, 0.0f, kWhite);
        }
    return m;
}

// A heap of boulders that fills most of its cell.
Mesh ObstacleMesh() {
    Mesh m;
    AddFrustum(m, {0, 0, 0}, kUp, 0.4f, 0.24f, 0.3f, 7, Rgb(150, 148, 146), false, true, 0.3f);
    AddFrustum(m, {0.02f, 0.02f, -0.3f}, kUp, 0.24f, 0.1f, 0.1f, 7, Rgb(172, 170, 166), false, true, 0.6f);
    AddFrustum(m, {0.22f, -0.22f, 0}, kUp, 0.17f, 0.09f, 0.2f, 6, Rgb(128, 126, 124), false, true, 0.1f);
    AddFrustum(m, {-0.25f, -0.2f, 0}, kUp, 0.14f, 0.07f, 0.15f, 6, Rgb(138, 134, 130), false, true, 0.9f);
    return m;
}

// A round broadleaf tree.
Mesh Tree1Mesh() {
    Mesh m;
    AddFrustum(m, {0, 0, 0}, kUp, 0.07f, 0.06f, 0.25f, 8, Rgb(110, 78, 48), false, true);
    const glm::vec4 leaf = Rgb(70, 146, 64);
    AddFrustum(m, {0, 0, -0.2f}, kUp, 0.24f, 0.4f, 0.14f, 12, Shade(leaf, 0.8f), true, false);
    AddFrustum(m, {0, 0, -0.34f}, kUp, 0.4f, 0.3f, 0.14f, 12, leaf, false, false, 0.26f);
    AddFrustum(m, {0, 0, -0.48f}, kUp, 0.3f, 0.0f, 0.16f, 12, Shade(leaf, 1.12f), false, false);
    return m;
}

// A pine: stacked cones.
Mesh Tree2Mesh() {
    Mesh m;
    AddFrustum(m, {0, 0, 0}, kUp, 0.06f, 0.05f, 0.12f, 6, Rgb(104, 72, 44), false, true);
    const glm::vec4 needle = Rgb(40, 112, 72);
    AddFrustum(m, {0, 0, -0.1f}, kUp, 0.34f, 0.0f, 0.32f, 9, Shade(needle, 0.9f), true, false);
    AddFrustum(m, {0, 0, -0.28f}, kUp, 0.25f, 0.0f, 0.28f, 9, needle, true, false, 0.35f);
    AddFrustum(m, {0, 0, -0.44f}, kUp, 0.16f, 0.0f, 0.24f, 9, Shade(needle, 1.15f), true, false);
    return m;
}

Mesh Stone1Mesh() {
    Mesh m;
    AddFrustum(m, {0, 0, 0}, kUp, 0.22f, 0.12f, 0.14f, 7, Rgb(160, 156, 150), false, true, 0.4f);
    AddFrustum(m, {0.16f, 0.1f, 0}, kUp, 0.1f, 0.05f, 0.08f, 6, Rgb(140, 136, 130), false, true);
    return m;
}

// Ground layers: the scenery's tiles lie under the board's, and both under everything standing on them.
constexpr int kSkirtGround = -3;
constexpr int kSceneryGround = -2;
constexpr int kBoardGround = -1;

void Register(platform::Runtime& runtime, std::string_view path, const MeshPtr& mesh,
              std::string_view material, int layer = 0) {
    const std::string name(path.substr(path.find_last_of('/') + 1));
    const std::string mat(material);
    runtime.resources().RegisterTemplate(std::string(path), [name, mesh, mat, layer](Scene& scene,
                                                                                     SceneObject* parent) {
        SceneObject* root = scene.CreateObject(name, parent);
        root->AddComponent<platform::MeshRenderer>(mesh, FindMaterial(scene, mat))->SetSortingLayer(layer);
        return root;
    });
}

}  // namespace

void RegisterSceneModels(platform::Runtime& runtime) {
    // Plain geometry, made once for the process and shared by every runtime.
    static const MeshPtr mapTile = Share(MapTileMesh()), sceneTile = Share(SceneTileMesh()),
                         obstacle = Share(ObstacleMesh()), tree1 = Share(Tree1Mesh()),
                         tree2 = Share(Tree2Mesh()), stone1 = Share(Stone1Mesh()),
                         skirt = Share(GroundSkirtMesh());
    Register(runtime, model::kMapTile, mapTile, material::kMapTileDefault, kBoardGround);
    Register(runtime, model::kSceneTile, sceneTile, material::kSceneTileDefault, kSceneryGround);
    Register(runtime, model::kGroundSkirt, skirt, material::kSceneTileDefault, kSkirtGround);
    Register(runtime, model::kObstacle, obstacle, material::kWhite);
    Register(runtime, model::kTree1, tree1, material::kWhite);
    Register(runtime, model::kTree2, tree2, material::kWhite);
    Register(runtime, model::kStone1, stone1, material::kWhite);
}

}  // namespace quillo::models
