#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

class UIRendererTest : public testing::Test {
protected:
    UIRendererTest() {
        if (auto font = ui::TtfFontMetrics::Open(ui::TtfFontMetrics::DefaultFontPath()))
            ui.SetFontMetrics(std::move(font));
    }

    ui::Image* Box(const char* name, glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
        SceneObject* o = runtime->scene().CreateObject(name, ui.Layer(ui::UILayer::Main));
        auto* image = o->AddComponent<ui::Image>();
        o->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, size, {centre.x, -centre.y});
        image->SetColor(color);
        return image;
    }

    SDL_Color Pixel(int x, int y) {
        uint32_t value = 0;
        SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(target->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
    }

    void Clear() {
        SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(target->renderer());
    }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    ui::UIRoot& ui = ui::UIRoot::Get(runtime->scene());
    std::unique_ptr<RenderTarget> target = RenderTarget::CreateSurface(540, 960);
    UIRenderer renderer;
};

TEST_F(UIRendererTest, ImagesLandWhereTheLayoutPutsThemAtHalfScale) {
    // 1080 x 1920 reference units on a 540 x 960 screen: every unit is half a pixel.
    Box("red", {540, 960}, {200, 100}, {1, 0, 0, 1});
    ASSERT_TRUE(renderer.Prepare(ui, target->size()));
    Clear();
    renderer.Draw(*target);
    EXPECT_EQ(Pixel(270, 480).r, 255);
    EXPECT_EQ(Pixel(270 + 45, 480).r, 255);
    EXPECT_EQ(Pixel(270 + 55, 480).r, 0) << "the box is 100 pixels wide";
    EXPECT_FALSE(renderer.Prepare(ui, target->size())) << "nothing changed";
}

TEST_F(UIRendererTest, FilledImageDrawsOnlyItsFill) {
    ui::Image* bar = Box("bar", {540, 960}, {400, 40}, {0, 1, 0, 1});
    bar->SetType(ui::ImageType::Filled);
    bar->SetFillMethod(ui::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    renderer.Prepare(ui, target->size());
    Clear();
    renderer.Draw(*target);
    EXPECT_EQ(Pixel(270 - 90, 480).g, 255) << "inside the first quarter";
    EXPECT_EQ(Pixel(270 + 10, 480).g, 0) << "past the fill";
}

TEST_F(UIRendererTest, TextIsDrawnIncludingChineseCharacters) {
    if (ui::TtfFontMetrics::DefaultFontPath().empty()) GTEST_SKIP() << "no CJK font installed";
    SceneObject* o = runtime->scene().CreateObject("label", ui.Layer(ui::UILayer::Top));
    auto* text = o->AddComponent<ui::Text>();
    o->GetComponent<ui::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    text->SetText("关卡 12");
    text->SetFontSize(160);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    renderer.Prepare(ui, target->size());
    Clear();
    renderer.Draw(*target);
    int lit = 0;
    for (int x = 150; x < 390; x += 2)
        for (int y = 440; y < 520; y += 2)
            lit += Pixel(x, y).r > 128;
    EXPECT_GT(lit, 100) << "glyphs cover part of the centre";
    text->SetText("");
    EXPECT_TRUE(renderer.Prepare(ui, target->size())) << "a text change is a change";
    test::TempDir dir;
    EXPECT_TRUE(target->SaveScreenshot(dir / "text.png"));
}

}  // namespace
}  // namespace quillo::platform
