/*
 * Draws UI trees into an off-screen surface and reads the pixels back to check where images,
 * fills, text and sprites land. A test builds objects under a UI layer, then runs Prepare, which
 * lays out the frame and reports whether it changed, clears the target, and calls Draw. Layout is
 * in reference units of a 1080 x 1920 screen, while the fixture's target is half that, so expected
 * pixels are half the units. The sprite tests also watch the renderer's rasterisation count to
 * tell cache hits from new work. One extra test writes a sheet of the shipped sprites when an
 * environment variable asks for it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/Resources.h"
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
        // Without a font the other tests still run; the text test skips itself when there is no
        // default font path.
        if (auto font = ui::TtfFontMetrics::Open(ui::TtfFontMetrics::DefaultFontPath()))
            ui.SetFontMetrics(std::move(font));
    }

    // Takes the centre in reference units from the top left with y downwards. The anchor is the
    // top left corner in a space where y points up, so y is negated: {540, 960} becomes {540,
    // -960}, the middle of the screen.
    ui::Image* Box(const char* name, glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
        SceneObject* o = runtime->scene().CreateObject(name, ui.Layer(ui::UILayer::Main));
        auto* image = o->AddComponent<ui::Image>();
        o->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, size, {centre.x, -centre.y});
        image->SetColor(color);
        return image;
    }

    // Unpacks one ARGB word, so 0xffff0000 comes back as r 255. Alpha is always reported as 255,
    // and a failed read leaves the value 0, which looks like black.
    SDL_Color Pixel(int x, int y) {
        uint32_t value = 0;
        SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(target->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value), 255};
    }

    void Clear(SDL_Color c = {0, 0, 0, 255}) {
        SDL_SetRenderDrawColor(target->renderer(), c.r, c.g, c.b, c.a);
        SDL_RenderClear(target->renderer());
    }

    // Pixels of a screen rect that differ from the colour the screen was cleared with.
    int Painted(SDL_Rect rect, SDL_Color background) {
        // A thin sprite can truncate to a width or height of 0, so at least one pixel is read. The
        // rect is a copy; the caller's box keeps its size.
        rect.w = std::max(rect.w, 1);
        rect.h = std::max(rect.h, 1);
        std::vector<uint32_t> pixels(static_cast<size_t>(rect.w * rect.h));
        SDL_RenderReadPixels(target->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rect.w * 4);
        // Packed in the same order as the pixels read, with full alpha, so whole words can be
        // compared: magenta is 0xffff00ff.
        const uint32_t bg =
            (255u << 24) | (uint32_t(background.r) << 16) | (uint32_t(background.g) << 8) | background.b;
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != bg; }));
    }

    // Draws the UI once over a cleared screen.
    void DrawFrame(SDL_Color background) {
        // Draws even when Prepare reports no change, since the clear has just wiped the last
        // picture.
        renderer.Prepare(ui, target->size());
        Clear(background);
        renderer.Draw(*target);
    }

    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    // Needs the runtime above it to be built first. Sharing its name with the namespace is fine:
    // before :: the compiler skips variables, so ui::Image still means the type.
    ui::UIRoot& ui = ui::UIRoot::Get(runtime->scene());
    std::unique_ptr<RenderTarget> target = RenderTarget::CreateSurface(540, 960);
    // Declared last, so it is destroyed first, while the target it drew to still exists.
    UIRenderer renderer;
};

TEST_F(UIRendererTest, ImagesLandWhereTheLayoutPutsThemAtHalfScale) {
    // 1080 x 1920 reference units on a 540 x 960 screen: every unit is half a pixel.
    Box("red", {540, 960}, {200, 100}, {1, 0, 0, 1});
    ASSERT_TRUE(renderer.Prepare(ui, target->size()));
    Clear();
    renderer.Draw(*target);
    EXPECT_EQ(Pixel(270, 480).r, 255);
    // The box covers x from 220 to 320: 315 is inside it, 325 outside.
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
    // The bar covers x from 170 to 370 and a quarter of it ends at 220, so 180 is filled and 280
    // is not.
    EXPECT_EQ(Pixel(270 - 90, 480).g, 255) << "inside the first quarter";
    EXPECT_EQ(Pixel(270 + 10, 480).g, 0) << "past the fill";
}

TEST_F(UIRendererTest, TextIsDrawnIncludingChineseCharacters) {
    if (ui::TtfFontMetrics::DefaultFontPath().empty()) GTEST_SKIP() << "no CJK font installed";
    SceneObject* o = runtime->scene().CreateObject("label", ui.Layer(ui::UILayer::Top));
    auto* text = o->AddComponent<ui::Text>();
    // Anchored to opposite corners with no extra size, the label stretches over the whole layer,
    // and its text is centred on the screen.
    o->GetComponent<ui::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    text->SetText("关卡 12");
    text->SetFontSize(160);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    renderer.Prepare(ui, target->size());
    Clear();
    renderer.Draw(*target);
    // Samples every second pixel of the centre, 4800 in all. The threshold passes over the faint
    // edges of the glyphs.
    int lit = 0;
    for (int x = 150; x < 390; x += 2)
        for (int y = 440; y < 520; y += 2)
            lit += Pixel(x, y).r > 128;
    EXPECT_GT(lit, 100) << "glyphs cover part of the centre";
    text->SetText("");
    // Prepare runs without a Draw, so the target still holds the text for the screenshot below.
    EXPECT_TRUE(renderer.Prepare(ui, target->size())) << "a text change is a change";
    test::TempDir dir;
    EXPECT_TRUE(target->SaveScreenshot(dir / "text.png"));
}

// Every SVG picture shipped under assets/, by sprite name.
std::vector<std::string> ShippedSvgSprites() {
    const std::filesystem::path root = Resources::DefaultAssetsDir();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            names.push_back(entry.path().lexically_relative(root).replace_extension().generic_string());
    // Directory order is unspecified; sorting keeps the sprites in the same place on the sheet
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UIRendererTest, EveryShippedSvgSpriteDrawsAtTwoSizesRasterisedOncePerSize) {
    const auto names = ShippedSvgSprites();
    ASSERT_FALSE(names.empty()) << "no SVG sprites under " << Resources::DefaultAssetsDir();
    // Magenta shows through wherever a sprite is transparent, so Painted counts only what the
    // sprite covers in some other colour.
    const SDL_Color background{255, 0, 255, 255};
    ui::Image* image = Box("sprite", {540, 960}, {10, 10}, {1, 1, 1, 1});
    auto* rect = image->sceneObject().GetComponent<ui::RectTransform>();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const ui::Sprite sprite = ui.sprites().Get(name);
        ASSERT_GT(sprite.size.x, 0) << "the natural size comes from the picture";
        ASSERT_GT(sprite.size.y, 0);
        image->SetSprite(sprite);
        // Its native size (reference units, half that in pixels here), then a small icon of 48 pixels.
        const glm::vec2 sizes[] = {sprite.size,
                                   sprite.size * (96.0f / std::max(sprite.size.x, sprite.size.y))};
        for (const glm::vec2 size : sizes) {
            rect->SetSizeDelta(size);
            const size_t before = renderer.svgRasterisations();
            DrawFrame(background);
            // Relies on the two sizes differing: a sprite whose longer side is already 96 units
            // would ask for the same size twice.
            EXPECT_EQ(renderer.svgRasterisations(), before + 1) << "a new size is rasterised";
            // A quarter of the size is half of it at half scale: 200 x 100 units give a box at
            // 220, 455 of 100 x 50 pixels.
            const SDL_Rect box{static_cast<int>(270 - size.x / 4), static_cast<int>(480 - size.y / 4),
                               static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)};
            const int painted = Painted(box, background);
            EXPECT_GT(painted, box.w * box.h / 10) << "at " << size.x << " x " << size.y << " units";
            // The gap of 2 pixels leaves room for rounding and soft edges.
            EXPECT_EQ(Painted({0, 0, 540, box.y - 2}, background), 0) << "nothing above the rect";

            DrawFrame(background);
            EXPECT_EQ(renderer.svgRasterisations(), before + 1) << "the same size again comes from the cache";
            EXPECT_EQ(Painted(box, background), painted);
        }
    }
}

TEST_F(UIRendererTest, PngSpritesStillDrawAndNamesOutsideTheAssetsDrawNoPicture) {
    test::TempDir assets;
    ASSERT_TRUE(fs::CreateDirectories(assets / "UI"));
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(green, (assets / "UI/green.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(green, (assets / "outside.png").c_str()), 0);
    SDL_FreeSurface(green);
    // The assets folder is UI itself, which leaves outside.png as a real picture just above it.
    // "../outside" would therefore draw green if the name were simply followed.
    renderer.SetAssetsDir(assets / "UI");

    struct Case {
        const char* sprite;
        bool green;
    };
    const Case cases[] = {{"green", true}, {"../outside", false}, {"missing", false}};
    ui::Image* image = Box("sprite", {540, 960}, {100, 100}, {1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        image->SetSprite(ui::Sprite{c.sprite});
        DrawFrame({0, 0, 0, 255});
        const SDL_Color centre = Pixel(270, 480);
        // Red is checked as well because a plain white box has full green too.
        EXPECT_EQ(centre.g == 255 && centre.r == 0, c.green);
    }
    EXPECT_EQ(renderer.svgRasterisations(), 0u);
}

// Lays every shipped SVG sprite out on one sheet, at its natural size and small, for a look by eye:
// QUILLO_SPRITE_SHEET=/tmp/sprites.png ./test_render --gtest_filter=*SpriteSheet*
TEST(SpriteSheet, WritesTheSheetWhenAsked) {
    const char* out = std::getenv("QUILLO_SPRITE_SHEET");
    if (!out || !*out) GTEST_SKIP() << "set QUILLO_SPRITE_SHEET to a PNG path to write the sheet";
    auto runtime = Runtime::CreateHeadless();
    ui::UIRoot& ui = ui::UIRoot::Get(runtime->scene());
    const auto names = ShippedSvgSprites();
    ASSERT_FALSE(names.empty());
    // One canvas unit is one pixel on the 1080 x 1920 reference screen.
    auto target = RenderTarget::CreateSurface(1080, 1920);
    constexpr int kColumns = 4;
    constexpr float kCell = 270.0f;
    for (size_t i = 0; i < names.size(); ++i) {
        const ui::Sprite sprite = ui.sprites().Get(names[i]);
        const float longest = std::max(sprite.size.x, sprite.size.y);
        // Four columns of 270 fill the width of 1080. Sprite 5 lands in column 1, row 1, centred
        // on 405, 405. Seven full rows fit the height, which is room for 28 sprites.
        const glm::vec2 cell((static_cast<float>(i % kColumns) + 0.5f) * kCell,
                             (static_cast<float>(i / kColumns) + 0.5f) * kCell);
        // At its natural size (or fitted into the cell), and as a small icon in the corner.
        const std::pair<glm::vec2, glm::vec2> placements[] = {
            {sprite.size * std::min(1.0f, 200.0f / longest), cell + glm::vec2(-20, -20)},
            {sprite.size * (48.0f / longest), cell + glm::vec2(100, 100)}};
        for (const auto& [size, centre] : placements) {
            SceneObject* o = runtime->scene().CreateObject(names[i], ui.Layer(ui::UILayer::Main));
            o->AddComponent<ui::Image>()->SetSprite(sprite);
            o->GetComponent<ui::RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, size,
                                                      {centre.x, -centre.y});
        }
    }
    UIRenderer renderer;
    ASSERT_TRUE(renderer.Prepare(ui, target->size()));
    // On the sand of the board, where the game will show them.
    SDL_SetRenderDrawColor(target->renderer(), 222, 200, 138, 255);
    SDL_RenderClear(target->renderer());
    renderer.Draw(*target);
    // The renderer is new, so nothing is cached yet and each sprite is rasterised once for either
    // placement.
    EXPECT_EQ(renderer.svgRasterisations(), names.size() * 2);
    EXPECT_TRUE(target->SaveScreenshot(out));
}

}  // namespace
}  // namespace quillo::platform
