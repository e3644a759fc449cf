#pragma once
// Screens drawn by the software renderer into a surface of a phone's size: each picture is kept
// (QUILLO_SCREEN_SHOT_DIR) for a look, and its pixels are read back where a screen's parts are.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UIRenderer.h"
#include "screens/ScreenFixture.h"

#ifndef QUILLO_SCREEN_SHOT_DIR
#define QUILLO_SCREEN_SHOT_DIR "screen_shots"
#endif

namespace quillo::test {

class ScreenPictures : public ScreenFixture {
protected:
    explicit ScreenPictures(glm::ivec2 size) {
        target = platform::RenderTarget::CreateSurface(size.x, size.y);
        if (target) SetScreen(target->size());
        uiRenderer.SetAssetsDir(runtime().resources().assetsDir());
    }

    // Draws the scene and the UI as they stand and keeps the picture as <name>.png.
    void DrawPicture(const std::string& name) {
        ASSERT_NE(target, nullptr);
        const glm::vec2 size = target->size();
        sceneRenderer.Prepare(runtime().scene(), platform::Camera::Main(runtime().scene()),
                              runtime().renderSettings(), size);
        uiRenderer.Prepare(ui(), size);
        sceneRenderer.Draw(*target);
        uiRenderer.Draw(*target);
        std::filesystem::create_directories(QUILLO_SCREEN_SHOT_DIR);
        EXPECT_TRUE(target->SaveScreenshot(std::string(QUILLO_SCREEN_SHOT_DIR) + "/" + name + ".png"));
    }
    glm::vec4 Pixel(glm::vec2 at) {
        SDL_Rect rect{static_cast<int>(at.x), static_cast<int>(at.y), 1, 1};
        std::uint32_t value = 0;
        SDL_RenderReadPixels(target->renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return {static_cast<float>((value >> 16) & 0xff) / 255.0f,
                static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f,
                1.0f};
    }
    // The colour at a point of an object, off its centre by a fraction of its size.
    glm::vec4 PixelOf(SceneObject& o, glm::vec2 fraction = {0.0f, 0.0f}) {
        const platform::ui::Rect r = o.GetComponent<platform::ui::RectTransform>()->ScreenRect();
        return Pixel(r.center() + fraction * r.size());
    }
    // Colours within a distance of each other (red, green and blue; alpha is not read back).
    static bool Near(glm::vec4 a, glm::vec4 b, float distance) {
        return glm::length(glm::vec3(a - b)) < distance;
    }

    std::unique_ptr<platform::RenderTarget> target;
    platform::SceneRenderer sceneRenderer;
    platform::UIRenderer uiRenderer;
};

}  // namespace quillo::test
