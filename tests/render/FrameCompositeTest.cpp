/*
 * Draws one scene and its UI on two small surfaces in each frame, one through the composite and
 * one the usual way, and compares the pixels. Both surfaces have renderers of their own but share
 * the scene, camera and UI. The composite first learns whether the UI changed and is then asked to
 * draw; when it declines, the usual drawing fills its surface too, so the pictures can be compared
 * after every frame. Counters of served and composed frames show that the shortcut was really
 * taken.
 */
#include "platform/render/FrameComposite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"

namespace quillo::platform {
namespace {

// A still board, a quad moving under a half-transparent band of UI, and a button beside it: the frame
// drawn through the composite against the same frame drawn as usual, on two surfaces.
class FrameCompositeTest : public testing::Test {
protected:
    FrameCompositeTest() {
        SceneObject* cam = runtime->scene().CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        runtime->renderSettings().backgroundColor = {0, 0, 1, 1};
        runtime->materials().Register("Red", Material{"", {1, 0, 0, 1}, false});
        runtime->materials().Register("Lit", Material{"", {0.8f, 0.7f, 0.3f, 1}, true});
        Quad({0, 0, 1}, 3.0f, "Lit");
        moving = Quad({-1.0f, 0.5f, 0}, 0.6f, "Red");
        // In the UI's reference pixels, nine to one of the surface's.
        band = Box({540, 630}, {1080, 270}, {1.0f, 1.0f, 0.8f, 0.9f});
        Box({270, 1530}, {360, 180}, {0.2f, 0.8f, 0.2f, 1.0f});
        composite.SetMode(LayerCopy::Planned);
    }

    SceneObject* Quad(const glm::vec3& position, float size, const char* material) {
        SceneObject* o = runtime->scene().CreateObject("quad");
        o->SetPosition(position);
        o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(meshes::Quad({size, size})),
                                      runtime->materials().Find(material));
        return o;
    }

    ui::Image* Box(glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
        SceneObject* o = runtime->scene().CreateObject("box", ui.Layer(ui::UILayer::Main));
        auto* image = o->AddComponent<ui::Image>();
        // Anchored to the top left corner with the pivot in the middle. The UI's y axis points up,
        // so y is negated and callers can give centres measured downwards.
        o->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, size, {centre.x, -centre.y});
        image->SetColor(color);
        return image;
    }

    static std::vector<uint32_t> Pixels(RenderTarget& t) {
        std::vector<uint32_t> out(120 * 200);
        // The last argument is the row length in bytes, four per pixel. The sizes must match those
        // of the surfaces created below.
        SDL_RenderReadPixels(t.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), 120 * 4);
        return out;
    }

    // One frame on both surfaces; true when the composite drew it.
    bool Frame() {
        bool served = false;
        for (int which = 0; which < 2; ++which) {
            RenderTarget& target = which == 0 ? *composed : *usual;
            SceneRenderer& scene = which == 0 ? sceneA : sceneB;
            UIRenderer& uiRenderer = which == 0 ? uiA : uiB;
            scene.Prepare(runtime->scene(), camera, runtime->renderSettings(), target.size());
            const bool uiChanged = uiRenderer.Prepare(ui, target.size());
            if (which == 0) {
                // Comes before Draw, so that the composite knows of a UI change before it decides
                // whether to serve this very frame.
                composite.NoteFrame(uiChanged);
                served = composite.Draw(target, scene, uiRenderer);
                // The surface already holds the whole frame, so the usual drawing is skipped for
                // it.
                if (served) continue;
            }
            scene.Draw(target);
            uiRenderer.Draw(target);
        }
        return served;
    }

    // Declared first because members are built in this order and the UI root below is taken from
    // its scene.
    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    ui::UIRoot& ui = ui::UIRoot::Get(runtime->scene());
    Camera* camera = nullptr;
    SceneObject* moving = nullptr;
    ui::Image* band = nullptr;
    std::unique_ptr<RenderTarget> composed = RenderTarget::CreateSurface(120, 200);
    std::unique_ptr<RenderTarget> usual = RenderTarget::CreateSurface(120, 200);
    SceneRenderer sceneA, sceneB;
    UIRenderer uiA, uiB;
    FrameComposite composite;
};

TEST_F(FrameCompositeTest, ThingsMovingUnderTheUIGiveTheSamePictureAsDrawingItAll) {
    int served = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        // Across the board and up under the band.
        moving->SetPosition(
            {-1.0f + 0.05f * static_cast<float>(frame), 0.5f + 0.06f * static_cast<float>(frame), 0});
        served += Frame() ? 1 : 0;
        ASSERT_EQ(Pixels(*composed), Pixels(*usual));
    }
    // Equal pictures alone would prove little if the composite had declined every frame.
    EXPECT_GT(served, 20) << "the composite served once the UI stood still";
    EXPECT_LE(composite.composed(), 2) << "composed anew only when what stands still changed";
}

TEST_F(FrameCompositeTest, AChangingUIIsDrawnAsUsualUntilItStandsStill) {
    // Enough still frames for the composite to settle and begin serving; the check after the loop
    // makes sure of it.
    for (int frame = 0; frame < 3 * FrameComposite::kSettleFrames; ++frame)
        Frame();
    ASSERT_GT(composite.framesServed(), 0);
    const int64_t before = composite.composed();
    band->SetColor({0.2f, 0.2f, 1.0f, 0.5f});
    EXPECT_FALSE(Frame()) << "the UI changed this frame";
    EXPECT_EQ(Pixels(*composed), Pixels(*usual));
    // Runs past the settling time, so the comparison covers both the frames drawn as usual and the
    // first ones served again.
    for (int frame = 0; frame < FrameComposite::kSettleFrames + 2; ++frame) {
        Frame();
        ASSERT_EQ(Pixels(*composed), Pixels(*usual));
    }
    // Exactly one more: the change forces a new composition, and the still frames after it reuse
    // that one.
    EXPECT_EQ(composite.composed(), before + 1) << "composed again with the new colour";
}

}  // namespace
}  // namespace quillo::platform
