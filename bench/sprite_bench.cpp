// What an SVG sprite costs the UI renderer, on SDL's software renderer onto a surface: drawing it at a
// size not seen before (read, rasterised by SDL2_image and made a texture) against drawing it again at
// a size in the cache. The button face is the largest of the shipped pictures; the icon the smallest.
//
//   bench_sprite_bench

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"

namespace {

using namespace quillo::platform;

struct SpriteOnScreen {
    explicit SpriteOnScreen(const std::string& sprite, glm::vec2 size)
        : runtime(Runtime::CreateHeadless()), target(RenderTarget::CreateSurface(1080, 1920)) {
        auto& ui = ui::UIRoot::Get(runtime->scene());
        ui.SetScreenSize(target->size());
        SceneObject* o = runtime->scene().CreateObject("sprite", ui.Layer(ui::UILayer::Main));
        o->AddComponent<ui::Image>()->SetSprite(ui.sprites().Get(sprite));
        o->GetComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
    }
    void Draw(UIRenderer& renderer) {
        renderer.Prepare(ui::UIRoot::Get(runtime->scene()), target->size());
        renderer.Draw(*target);
    }
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<RenderTarget> target;
};

void FirstDraw(benchmark::State& state, const char* sprite, glm::vec2 size) {
    SpriteOnScreen screen(sprite, size);
    for (auto _ : state) {
        UIRenderer renderer;  // an empty cache every time
        screen.Draw(renderer);
        if (renderer.svgRasterisations() != 1) state.SkipWithError("the sprite was not rasterised");
    }
}

void CachedDraw(benchmark::State& state, const char* sprite, glm::vec2 size) {
    SpriteOnScreen screen(sprite, size);
    UIRenderer renderer;
    screen.Draw(renderer);
    for (auto _ : state)
        screen.Draw(renderer);
    if (renderer.svgRasterisations() != 1) state.SkipWithError("a cached size was rasterised again");
}

BENCHMARK_CAPTURE(FirstDraw, button_face_360x128, "Sprite/UI/Button/Primary", glm::vec2(360, 128))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CachedDraw, button_face_360x128, "Sprite/UI/Button/Primary", glm::vec2(360, 128))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstDraw, icon_128, "Sprite/UI/Icon/Gear", glm::vec2(128, 128))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CachedDraw, icon_128, "Sprite/UI/Icon/Gear", glm::vec2(128, 128))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
