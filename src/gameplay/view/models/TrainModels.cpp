// The car and the railway engine. Both bodies are built forward along +z and up along +y.

#include <string>

#include <glm/gtc/constants.hpp>

#include "gameplay/view/models/ModelBuild.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"

namespace quillo::models {
namespace {

constexpr glm::vec4 kWhite = Rgb(255, 255, 255);
constexpr glm::vec4 kIron = Rgb(48, 50, 56);
constexpr glm::vec4 kIronLight = Rgb(92, 96, 104);
constexpr glm::vec4 kBrass = Rgb(214, 172, 70);
constexpr glm::vec4 kWindow = Rgb(40, 52, 70);

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

void Wheel(Mesh& m, float x, float y, float z, float radius, float width, const glm::vec4& color) {
    const float dir = x < 0.0f ? -1.0f : 1.0f;
    AddFrustum(m, {x - dir * width * 0.5f, y, z}, {dir, 0, 0}, radius, radius, width, 14, color, true, true);
    AddFrustum(m, {x + dir * width * 0.5f, y, z}, {dir, 0, 0}, radius * 0.35f, radius * 0.35f, 0.012f, 8,
               kIronLight, false, true);
}

// ---- car ----------------------------------------------------------------------------------------

constexpr float kCarTop = 0.3f;

Mesh CarShellMesh() {
    Mesh m;
    const float hl = model::kCarLength * 0.5f - 0.02f, hw = model::kCarWidth * 0.5f;
    AddBox(m, {0, 0.19f, 0}, kX, kY, {hw, 0.11f, hl}, kWhite);
    // A darker band along the bottom of the sides.
    AddBox(m, {0, 0.1f, 0}, kX, kY, {hw + 0.006f, 0.022f, hl + 0.006f}, Shade(kWhite, 0.62f));
    return m;
}

Mesh CarDetailsMesh() {
    Mesh m;
    const float hl = model::kCarLength * 0.5f;
    AddBox(m, {0, 0.06f, 0}, kX, kY, {0.2f, 0.025f, hl - 0.06f}, kIron);  // chassis
    for (float z : {-0.24f, 0.24f})
        for (float x : {-0.255f, 0.255f})
            Wheel(m, x, 0.075f, z, 0.075f, 0.04f, kIron);
    for (float z : {-hl + 0.005f, hl - 0.005f})
        AddBox(m, {0, 0.12f, z}, kX, kY, {0.06f, 0.03f, 0.015f}, kIron);  // couplers
    // The roof plate that carries the number: light, in a dark rim.
    AddBox(m, {0, kCarTop + 0.004f, 0}, kX, kY, {0.215f, 0.006f, 0.31f}, Rgb(56, 52, 50));
    AddBox(m, {0, kCarTop + 0.008f, 0}, kX, kY, {0.19f, 0.004f, 0.285f}, Rgb(250, 246, 236));
    return m;
}

// A chevron pointing along +y in the plane facing -z (turned into the car's floor by its object).
Mesh ArrowMesh() {
    Mesh m;
    const std::vector<glm::vec2> outer = {{0, 0.26f},       {0.2f, 0.04f},   {0.09f, 0.04f}, {0.09f, -0.06f},
                                          {-0.09f, -0.06f}, {-0.09f, 0.04f}, {-0.2f, 0.04f}};
    // Two convex parts each: the head and the shaft.
    AddPolygon(m, {{0, 0.29f}, {0.24f, 0.03f}, {-0.24f, 0.03f}}, 0.0f, Rgb(40, 40, 46));
    AddPolygon(m, {{0.115f, 0.035f}, {0.115f, -0.085f}, {-0.115f, -0.085f}, {-0.115f, 0.035f}}, 0.0f,
               Rgb(40, 40, 46));
    AddPolygon(m, {outer[0], outer[1], outer[6]}, -0.003f, Rgb(255, 250, 236));
    AddPolygon(m, {outer[2], outer[3], outer[4], outer[5]}, -0.003f, Rgb(255, 250, 236));
    return m;
}

SceneObject* BuildCar(Scene& scene, SceneObject* parent, const MeshPtr& shell, const MeshPtr& details,
                      const MeshPtr& arrow) {
    SceneObject* root = scene.CreateObject("TrainBox", parent);
    root->AddComponent<platform::MeshRenderer>(shell, FindMaterial(scene, material::kCarDefault));
    root->AddComponent<platform::BoxCollider>(std::string(model::kTagTrainBox),
                                              glm::vec3(model::kCarWidth, 0.3f, model::kCarLength),
                                              glm::vec3(0, 0.19f, 0));
    AddPart(scene, root, "Details", details, material::kWhite);
    SceneObject* number = scene.CreateObject("IndexRenderer", root);
    number->SetLocalPosition({0, kCarTop + 0.014f, 0});
    number->SetLocalEulerAngles({90, 0, 0});
    SceneObject* marker = AddPart(scene, root, "Arrow", arrow, material::kWhite, {0, 0.03f, 0.44f});
    marker->SetLocalEulerAngles({90, 0, 0});
    auto* animator = marker->AddComponent<platform::Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->SetDefaultState("Idle");
    SceneObject* smoke = scene.CreateObject("Smoke_Effect", root);
    smoke->SetLocalPosition({0, 0.42f, 0});
    // The smoke of a crash rises for a few rounds and dies down, so the still board that follows
    // costs nothing to show.
    auto* crashSmoke = smoke->AddComponent<platform::ParticleEffect>(2.0f, true);
    crashSmoke->SetLook(platform::ParticleLook::Smoke({0.32f, 0.32f, 0.35f, 0.85f}));
    crashSmoke->SetRounds(2);
    smoke->SetActive(false);
    return root;
}

// ---- engine -------------------------------------------------------------------------------------

// Along the body's z: the tender from the back of the collider, then the cab, the boiler and the
// cow-catcher at the front.
constexpr float kTenderBack = -0.96f, kTenderFront = -0.6f;
constexpr float kCabBack = -0.55f, kCabFront = -0.16f;
constexpr float kBoilerBack = -0.18f, kBoilerFront = 0.58f;
constexpr float kBoilerY = 0.25f, kBoilerR = 0.17f;

Mesh EngineShellMesh() {
    Mesh m;
    // Boiler and smoke-box.
    AddFrustum(m, {0, kBoilerY, kBoilerBack}, kZ, kBoilerR, kBoilerR, kBoilerFront - kBoilerBack, 18, kWhite,
               false, true);
    // Cab, with darker window bands on the sides and the front.
    AddBox(m, {0, 0.26f, (kCabBack + kCabFront) * 0.5f}, kX, kY, {0.27f, 0.2f, (kCabFront - kCabBack) * 0.5f},
           kWhite);
    // Tender.
    AddBox(m, {0, 0.2f, (kTenderBack + kTenderFront) * 0.5f}, kX, kY,
           {0.26f, 0.13f, (kTenderFront - kTenderBack) * 0.5f}, Shade(kWhite, 0.92f));
    // Boiler bands and the cab roof, in a darker shade of the paint.
    for (float z : {0.0f, 0.22f, 0.5f})
        AddFrustum(m, {0, kBoilerY, z}, kZ, kBoilerR + 0.008f, kBoilerR + 0.008f, 0.025f, 18,
                   Shade(kWhite, 0.6f), false, false);
    AddBox(m, {0, 0.475f, (kCabBack + kCabFront) * 0.5f}, kX, kY,
           {0.31f, 0.022f, (kCabFront - kCabBack) * 0.5f + 0.04f}, Shade(kWhite, 0.55f));
    // Footplate running the whole length.
    AddBox(m, {0, 0.085f, (kCabBack + 0.66f) * 0.5f}, kX, kY, {0.29f, 0.022f, (0.66f - kCabBack) * 0.5f},
           Shade(kWhite, 0.55f));
    return m;
}

Mesh EngineDetailsMesh() {
    Mesh m;
    const float cabMid = (kCabBack + kCabFront) * 0.5f;
    // Cab windows.
    for (float x : {-0.272f, 0.272f})
        AddBox(m, {x, 0.34f, cabMid + 0.02f}, kX, kY, {0.004f, 0.07f, 0.11f}, kWindow);
    // Smoke-box front, chimney, steam dome, lamp.
    AddFrustum(m, {0, kBoilerY, kBoilerFront}, kZ, kBoilerR + 0.01f, kBoilerR + 0.01f, 0.05f, 18, kIron,
               false, true);
    AddFrustum(m, {0, kBoilerY + kBoilerR - 0.02f, 0.44f}, kY, 0.06f, 0.085f, 0.22f, 12, kIron, false, true);
    AddFrustum(m, {0, kBoilerY + kBoilerR + 0.2f, 0.44f}, kY, 0.095f, 0.095f, 0.025f, 12, kIron, true, true);
    AddFrustum(m, {0, kBoilerY + kBoilerR - 0.02f, 0.12f}, kY, 0.085f, 0.05f, 0.1f, 12, kBrass, false, true);
    AddFrustum(m, {0, kBoilerY + 0.02f, kBoilerFront + 0.05f}, kZ, 0.05f, 0.05f, 0.03f, 10,
               Rgb(255, 236, 150), false, true);
    // Coal heaped in the tender.
    AddBox(m, {0, 0.335f, (kTenderBack + kTenderFront) * 0.5f}, kX, kY,
           {0.22f, 0.012f, (kTenderFront - kTenderBack) * 0.5f - 0.04f}, Rgb(30, 30, 34));
    AddFrustum(m, {0, 0.34f, (kTenderBack + kTenderFront) * 0.5f}, kY, 0.16f, 0.05f, 0.06f, 7,
               Rgb(40, 40, 44), false, true);
    // Wheels: three big drivers, the tender's pairs.
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {-0.02f, 0.2f, 0.42f})
            Wheel(m, x, 0.12f, z, 0.12f, 0.045f, kIron);
        for (float z : {-0.86f, -0.7f})
            Wheel(m, x * 0.95f, 0.085f, z, 0.075f, 0.04f, kIron);
        // Coupling rod.
        AddBox(m, {x * 1.1f, 0.12f, 0.2f}, kX, kY, {0.008f, 0.012f, 0.24f}, kIronLight);
    }
    // Cow-catcher: a wedge in front.
    const float z0 = 0.64f, z1 = 0.78f;
    AddFace(m, {{-0.26f, 0.02f, z1}, {0.26f, 0.02f, z1}, {0.26f, 0.13f, z0}, {-0.26f, 0.13f, z0}},
            Rgb(200, 48, 40), {0, 0.6f, 0.8f});
    AddFace(m, {{-0.26f, 0.02f, z1}, {-0.26f, 0.13f, z0}, {-0.26f, 0.02f, z0}}, Rgb(150, 36, 30), {-1, 0, 0});
    AddFace(m, {{0.26f, 0.02f, z1}, {0.26f, 0.13f, z0}, {0.26f, 0.02f, z0}}, Rgb(150, 36, 30), {1, 0, 0});
    // Buffer beam at the back of the tender.
    AddBox(m, {0, 0.1f, kTenderBack - 0.01f}, kX, kY, {0.27f, 0.03f, 0.015f}, Rgb(200, 48, 40));
    return m;
}

SceneObject* BuildEngine(Scene& scene, SceneObject* parent, const MeshPtr& shell, const MeshPtr& details,
                         const ModelBehaviours& behaviours) {
    SceneObject* root = scene.CreateObject("RailwayEngine", parent);
    SceneObject* pathObject = scene.CreateObject("Path", root);
    auto* path = pathObject->AddComponent<platform::Spline>();
    path->AddPoint({0, 0, 0});
    path->AddPoint({0, model::kEnginePathLength, 0});

    SceneObject* body = scene.CreateObject("Body", root);
    body->SetLocalEulerAngles({-90, 0, 0});
    body->AddComponent<platform::MeshRenderer>(shell, FindMaterial(scene, material::kEngineDefault));
    const float back = -model::kEngineColliderBack, front = model::kEngineColliderFront;
    body->AddComponent<platform::BoxCollider>(std::string(model::kTagRailwayEngine),
                                              glm::vec3(0.56f, 0.5f, front - back),
                                              glm::vec3(0, 0.25f, (front + back) * 0.5f));
    AddPart(scene, body, "Details", details, material::kWhite);
    SceneObject* smoke = scene.CreateObject("Smoke", body);
    smoke->SetLocalPosition({0, kBoilerY + kBoilerR + 0.24f, 0.44f});
    // Puffs for a few rounds once the level is won, then the picture rests.
    auto* winSmoke = smoke->AddComponent<platform::ParticleEffect>(1.5f, true);
    winSmoke->SetLook(platform::ParticleLook::Smoke());
    winSmoke->SetRounds(2);

    auto* controller = body->AddComponent<platform::SplineController>();
    controller->SetEnabled(false);
    controller->SetSpeed(2.4f);
    controller->SetEndMode(platform::SplineEndMode::Clamp);
    controller->SetSpline(path, 0.0f);
    if (behaviours.engine) behaviours.engine(*root);
    return root;
}

}  // namespace

void RegisterTrainModels(platform::Runtime& runtime, const ModelBehaviours& behaviours) {
    // Plain geometry, made once for the process and shared by every runtime.
    static const MeshPtr carShell = Share(CarShellMesh()), carDetails = Share(CarDetailsMesh()),
                         arrow = Share(ArrowMesh());
    runtime.resources().RegisterTemplate(std::string(model::kTrainBox),
                                         [](Scene& scene, SceneObject* parent) {
                                             return BuildCar(scene, parent, carShell, carDetails, arrow);
                                         });
    static const MeshPtr engineShell = Share(EngineShellMesh()), engineDetails = Share(EngineDetailsMesh());
    runtime.resources().RegisterTemplate(
        std::string(model::kRailwayEngine), [behaviours](Scene& scene, SceneObject* parent) {
            return BuildEngine(scene, parent, engineShell, engineDetails, behaviours);
        });
}

}  // namespace quillo::models
