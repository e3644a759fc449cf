/*
 * Checks the camera's conversions between screen and world, the lookup of the main camera, and the
 * materials and meshes that renderers draw. The camera tests share a headless runtime with one
 * camera ten units in front of the plane z = 0; they cast a ray through a screen point, intersect
 * it with a plane and compare the hit with a known position. The renderer and mesh tests stand
 * apart from that fixture and build what they need themselves.
 */
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace quillo::platform {
namespace {

class CameraTest : public testing::Test {
protected:
    CameraTest() {
        SceneObject* o = runtime->scene().CreateObject("Main Camera");
        o->SetPosition({2, 3, -10});  // in front of the board, looking along +z
        // The member initialisers below have run before this body starts, so the runtime exists
        // and the null given to camera is replaced here.
        camera = o->AddComponent<Camera>();
    }
    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    Camera* camera = nullptr;
    const glm::vec2 viewport{540, 960};
};

TEST_F(CameraTest, RayThroughTheCentreRunsAlongForward) {
    const Ray ray = camera->ScreenPointToRay(viewport * 0.5f, viewport);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    // The plane is given by a point and a normal. The ray starts at (2, 3, -10) and runs along +z,
    // so it meets z = 0 at x = 2, y = 3.
    const auto d = IntersectPlane(ray, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(ray.At(*d).x, 2.0f, 1e-5f);
    EXPECT_NEAR(ray.At(*d).y, 3.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenAndWorldAgree) {
    // Top-left origin: a point above the camera's axis is higher on screen (smaller y).
    const glm::vec3 above = camera->WorldToScreenPoint({2, 4, 0}, viewport);
    EXPECT_LT(above.y, viewport.y * 0.5f);
    // The z of a screen point is the depth in front of the camera: 0 - (-10) = 10.
    EXPECT_NEAR(above.z, 10.0f, 1e-4f);
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4.5f, 1.5f, 0), glm::vec3(-1, 6, 0)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world, viewport);
        // The depth is dropped here. The plane z = 0 brings it back, which works because the
        // sample points all lie on that plane.
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y}, viewport);
        const auto d = IntersectPlane(ray, {0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(glm::distance(ray.At(*d), world), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, RayMissesAPlaneBehindOrParallel) {
    const Ray ray = camera->ScreenPointToRay(viewport * 0.5f, viewport);
    // This plane is ten units behind the camera at z = -10; the next one has its normal across the
    // ray, so the two run parallel.
    EXPECT_FALSE(IntersectPlane(ray, {0, 0, -20}, {0, 0, 1}).has_value());
    EXPECT_FALSE(IntersectPlane(ray, {0, 0, 0}, {1, 0, 0}).has_value());
}

TEST_F(CameraTest, MainCameraIsFoundAndForgottenWhenDestroyed) {
    EXPECT_EQ(Camera::Main(runtime->scene()), camera);
    // Destroying the object takes its camera along, so the fixture's pointer must not be used
    // after this call.
    runtime->scene().DestroyImmediate(&camera->sceneObject());
    EXPECT_EQ(Camera::Main(runtime->scene()), nullptr);
}

TEST(MeshRenderer, OwnMaterialCopyLeavesTheSharedOneAlone) {
    auto runtime = Runtime::CreateHeadless();
    runtime->materials().Register("Materials/Rail", Material{"", {1, 0, 0, 1}});
    auto shared = runtime->materials().Find("Materials/Rail");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->name, "Rail");
    auto* a = runtime->scene().CreateObject("a")->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(meshes::Box({1, 1, 1})), shared);
    auto* b = runtime->scene().CreateObject("b")->AddComponent<MeshRenderer>(nullptr, shared);
    const uint64_t before = a->revision();
    // Asking for material() gives this renderer its own copy. From then on its sharedMaterial()
    // returns the green copy, while b still sees the registered red one.
    a->material().color = {0, 1, 0, 1};
    EXPECT_GT(a->revision(), before);
    EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a->sharedMaterial()->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(a->mesh()->TriangleCount(), 12u);
}

TEST(Mesh, StripFacesTheCameraOnEveryTurn) {
    const Mesh strip = meshes::Strip({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.2f, -0.1f);
    // Four points make three segments, and two triangles for each give 6.
    ASSERT_EQ(strip.TriangleCount(), 6u);
    for (const auto& n : strip.normals)
        EXPECT_LT(n.z, 0.0f);
    auto [lo, hi] = strip.Bounds();
    // The width of 0.2 reaches 0.1 to either side of the path, so y runs from -0.1 to 1.1, while x
    // starts at 0 with no overhang.
    EXPECT_NEAR(lo.y, -0.1f, 1e-5f);  // the ends are cut square to the path
    EXPECT_NEAR(lo.x, 0.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.1f, 1e-5f);
}

}  // namespace
}  // namespace quillo::platform
