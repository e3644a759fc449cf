#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() {
        SceneObject* cam = runtime->scene().CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        runtime->renderSettings().backgroundColor = {0, 0, 1, 1};
        runtime->materials().Register("Red", Material{"", {1, 0, 0, 1}, false});
    }

    MeshRenderer* AddQuad(const glm::vec3& position, float size) {
        SceneObject* o = runtime->scene().CreateObject("quad");
        o->SetPosition(position);
        return o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({size, size})),
                                             runtime->materials().Find("Red"));
    }

    bool Frame() {
        const bool changed =
            renderer.Prepare(runtime->scene(), camera, runtime->renderSettings(), target->size());
        if (changed) renderer.Draw(*target);
        return changed;
    }

    SDL_Color Pixel(int x, int y) {
        uint32_t value = 0;
        SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(target->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
    }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    Camera* camera = nullptr;
    std::unique_ptr<RenderTarget> target = RenderTarget::CreateSurface(120, 200);
    SceneRenderer renderer;
};

TEST_F(SceneRendererTest, DrawsMeshesOverTheBackground) {
    AddQuad({0, 0, 0}, 2.0f);
    ASSERT_TRUE(Frame());
    const SDL_Color centre = Pixel(60, 100), corner = Pixel(2, 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
}

TEST_F(SceneRendererTest, NearerTrianglesCoverFartherOnes) {
    runtime->materials().Register("Green", Material{"", {0, 1, 0, 1}, false});
    AddQuad({0, 0, 0}, 2.0f);  // red, nearer
    SceneObject* far = runtime->scene().CreateObject("far");
    far->SetPosition({0, 0, 1});
    far->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({4, 4})),
                                    runtime->materials().Find("Green"));
    Frame();
    EXPECT_EQ(Pixel(60, 100).r, 255);
}

TEST_F(SceneRendererTest, StillPicturesAreNotDrawnAgainAndMovingOnesAre) {
    MeshRenderer* quad = AddQuad({0, 0, 0}, 2.0f);
    EXPECT_TRUE(Frame());
    // Still counting as moving for a few frames, then settled into the cached layer.
    for (int i = 0; i < SceneRenderer::kSettleFrames + 2; ++i)
        Frame();
    EXPECT_FALSE(Frame()) << "nothing changed";
    EXPECT_EQ(renderer.stats().dynamicTriangles, 0u);
    EXPECT_EQ(renderer.stats().staticTriangles, 2u);
    quad->sceneObject().SetPosition({1, 0, 0});
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer.stats().dynamicTriangles, 2u);
    // A hidden object leaves the picture.
    for (int i = 0; i < SceneRenderer::kSettleFrames + 2; ++i)
        Frame();
    quad->sceneObject().SetActive(false);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Pixel(60, 100).r, 0);
}

TEST_F(SceneRendererTest, BackFacesAndThingsBehindTheCameraAreSkipped) {
    SceneObject* turned = runtime->scene().CreateObject("turned");
    turned->SetEulerAngles({0, 180, 0});  // faces away from the camera
    turned->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({2, 2})),
                                       runtime->materials().Find("Red"));
    AddQuad({0, 0, -20}, 2.0f);  // behind the camera
    Frame();
    EXPECT_EQ(renderer.stats().staticTriangles + renderer.stats().dynamicTriangles, 0u);
}

TEST_F(SceneRendererTest, ScreenshotIsWrittenAsPng) {
    AddQuad({0, 0, 0}, 2.0f);
    Frame();
    test::TempDir dir;
    const std::string path = dir / "shots/frame.png";
    ASSERT_TRUE(target->SaveScreenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    ASSERT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}

// The game's F12 screenshot goes to <data folder>/<version>/screenshots/: a link planted there, as the
// file or as the folder, is refused and what it points at is left alone.
TEST_F(SceneRendererTest, AScreenshotIsNotWrittenThroughAPlantedLink) {
    Frame();
    const struct {
        const char* name;
        const char* link;    // below the data folder
        const char* target;  // below the other folder
    } cases[] = {
        {"the file", "1.0/screenshots/shot.png", "victim.png"},
        {"the screenshots folder", "1.0/screenshots", ""},
        {"the version folder", "1.0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data, elsewhere;
        ASSERT_TRUE(fs::WriteText(elsewhere / "victim.png", "keep me"));
        const std::string link = data / c.link;
        ASSERT_TRUE(fs::CreateDirectories(fs::Parent(link)));
        ASSERT_EQ(::symlink((elsewhere / c.target).c_str(), link.c_str()), 0);
        EXPECT_FALSE(target->SaveScreenshot(data.path(), "1.0/screenshots/shot.png"));
        EXPECT_EQ(fs::ReadText(elsewhere / "victim.png"), "keep me");
        EXPECT_EQ(fs::ListDirectory(elsewhere.path()), (std::vector<std::string>{"victim.png"}));
    }
    test::TempDir data;
    EXPECT_TRUE(target->SaveScreenshot(data.path(), "1.0/screenshots/shot.png"));
    EXPECT_TRUE(fs::Exists(data / "1.0/screenshots/shot.png"));
}

}  // namespace
}  // namespace quillo::platform

namespace quillo::platform {
namespace {

TEST_F(SceneRendererTest, PlayingEffectsDrawTheirParticlesUntilTheyEnd) {
    SceneObject* o = runtime->scene().CreateObject("burst");
    auto* effect = o->AddComponent<ParticleEffect>(0.5f);
    effect->SetLook(ParticleLook::Sparkles());
    Frame();
    EXPECT_EQ(renderer.stats().dynamicTriangles, 0u) << "not playing yet";
    effect->Play();
    runtime->Step();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(renderer.stats().dynamicTriangles, 2u * ParticleLook::Sparkles().count);
    EXPECT_FALSE(Frame()) << "no time passed";
    runtime->Step();
    EXPECT_TRUE(Frame()) << "a burst changes the picture every frame";
    runtime->RunFrames(40);
    Frame();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(renderer.stats().dynamicTriangles, 0u);
}

TEST_F(SceneRendererTest, LoopingSmokeKeepsDrawing) {
    SceneObject* o = runtime->scene().CreateObject("smoke");
    auto* effect = o->AddComponent<ParticleEffect>(1.0f, true);
    effect->SetLook(ParticleLook::Smoke());
    effect->Play();
    runtime->RunFrames(200);
    Frame();
    EXPECT_GT(renderer.stats().dynamicTriangles, 0u);
    effect->Stop();
    Frame();
    EXPECT_EQ(renderer.stats().dynamicTriangles, 0u);
}

}  // namespace
}  // namespace quillo::platform

namespace quillo::platform {
namespace {

// The planned copy of the cached layer puts the same pixels on screen as the whole copy, with a moving
// part drawn over it as well.
TEST_F(SceneRendererTest, APlannedLayerCopyGivesTheSamePictureAsAWholeCopy) {
    runtime->materials().Register("Green", Material{"", {0, 1, 0, 1}, false});
    runtime->materials().Register("Lit", Material{"", {0.8f, 0.7f, 0.3f, 1}, true});
    AddQuad({0, 0, 1}, 3.0f);  // a block of one colour over the background
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = runtime->scene().CreateObject("detail");
        o->SetPosition({-1.0f + static_cast<float>(i), 0.7f * static_cast<float>(i) - 0.7f, 0});
        o->SetEulerAngles({0, 0, 20.0f * static_cast<float>(i + 1)});
        o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({0.4f, 0.3f})),
                                      runtime->materials().Find(i == 1 ? "Lit" : "Green"));
    }
    MeshRenderer* moving = AddQuad({0, 1.5f, -0.5f}, 0.5f);
    auto other = RenderTarget::CreateSurface(120, 200);
    SceneRenderer whole;
    whole.SetLayerCopy(LayerCopy::Full);
    renderer.SetLayerCopy(LayerCopy::Planned);
    const auto pixels = [](RenderTarget& t) {
        std::vector<uint32_t> out(120 * 200);
        SDL_RenderReadPixels(t.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), 120 * 4);
        return out;
    };
    // The still quads settle into the layer after a few frames; the layer is planned once it has stood
    // still as long again.
    for (int frame = 0; frame < 3 * SceneRenderer::kSettleFrames; ++frame) {
        SCOPED_TRACE(frame);
        moving->sceneObject().SetPosition({0.1f * static_cast<float>(frame) - 0.5f, 1.5f, -0.5f});
        renderer.Prepare(runtime->scene(), camera, runtime->renderSettings(), target->size());
        whole.Prepare(runtime->scene(), camera, runtime->renderSettings(), other->size());
        renderer.Draw(*target);
        whole.Draw(*other);
        ASSERT_EQ(pixels(*target), pixels(*other));
    }
    EXPECT_EQ(whole.stats().layerPixelsCopied, 120 * 200);
    EXPECT_GT(renderer.stats().layerPixelsCopied, 0);
    EXPECT_LT(renderer.stats().layerPixelsCopied, 120 * 200 / 4) << "only the tiles with detail";
}

}  // namespace
}  // namespace quillo::platform

namespace quillo::platform {
namespace {

// Renderers keep their cached triangles when the tree changes shape around them: one that goes away
// or comes in does not make the still ones count as moving again.
TEST_F(SceneRendererTest, StillRenderersStayStillWhenOthersComeAndGo) {
    MeshRenderer* first = AddQuad({-1.5f, 0, 0}, 0.5f);
    AddQuad({0, 0, 0}, 0.5f);
    AddQuad({1.5f, 0, 0}, 0.5f);
    const auto settle = [&] {
        for (int i = 0; i < SceneRenderer::kSettleFrames + 2; ++i)
            Frame();
    };
    settle();
    EXPECT_EQ(renderer.stats().staticTriangles, 6u);
    runtime->scene().DestroyImmediate(&first->sceneObject());
    EXPECT_TRUE(Frame()) << "the picture lost a quad";
    EXPECT_EQ(renderer.stats().staticTriangles, 4u);
    EXPECT_EQ(renderer.stats().dynamicTriangles, 0u);
    // A new one at the front of the tree moves the others along the walk.
    SceneObject* front = runtime->scene().CreateObject("front");
    front->SetSiblingIndex(0);
    front->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({0.5f, 0.5f})),
                                      runtime->materials().Find("Red"));
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer.stats().dynamicTriangles, 2u) << "only the new quad counts as moving";
    EXPECT_EQ(renderer.stats().staticTriangles, 4u);
    settle();
    EXPECT_FALSE(Frame());
    EXPECT_EQ(renderer.stats().staticTriangles, 6u);
}

}  // namespace
}  // namespace quillo::platform

namespace quillo::platform {
namespace {

// While the layer is drawn again frame after frame (the camera gliding) it is copied whole rather than
// read back and planned each time; once it stands still it is planned.
TEST_F(SceneRendererTest, ALayerThatKeepsChangingIsPlannedOnceItStandsStill) {
    AddQuad({0, 0, 0}, 1.0f);
    renderer.SetLayerCopy(LayerCopy::Planned);
    for (int i = 0; i < 2 * SceneRenderer::kSettleFrames; ++i)
        Frame();
    ASSERT_LT(renderer.stats().layerPixelsCopied, 120 * 200) << "planned once still";
    for (int i = 0; i < 6; ++i) {
        camera->sceneObject().SetPosition({0.05f * static_cast<float>(i + 1), 0, -10});
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(renderer.stats().staticRebuilt);
        if (i > 0) {
            EXPECT_EQ(renderer.stats().layerPixelsCopied, 120 * 200) << "copied whole while it changes";
        }
    }
    int64_t copied = 0;
    for (int i = 0; i < SceneRenderer::kPlanAfterFrames + 1; ++i) {
        renderer.Prepare(runtime->scene(), camera, runtime->renderSettings(), target->size());
        renderer.Draw(*target);  // drawn whether or not it changed, to see how
        copied = renderer.stats().layerPixelsCopied;
    }
    EXPECT_LT(copied, 120 * 200) << "planned again";
}

}  // namespace
}  // namespace quillo::platform
