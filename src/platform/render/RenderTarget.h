#pragma once
// Where frames are drawn: an SDL window, or an offscreen surface drawn by SDL's software renderer (no
// video driver needed; the same pixels run after run, which screenshot tests rely on).

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace quillo::platform {

class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A resizable window. Null (with the SDL error logged) when no window can be opened.
    static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height);
    // An offscreen surface with the software renderer.
    static std::unique_ptr<RenderTarget> CreateSurface(int width, int height);

    SDL_Renderer* renderer() const { return _renderer; }
    SDL_Window* window() const { return _window; }
    // The drawable size in pixels.
    glm::vec2 size() const;
    bool isWindow() const { return _window != nullptr; }

    // Shows what was drawn (windows only; a surface keeps its pixels).
    void Present();
    // The current pixels as a PNG file's bytes; nothing (with the reason logged) on failure.
    std::optional<std::string> ScreenshotPng() const;
    // Writes the current pixels as a PNG at path, through the file writer (never through a link).
    // False (with the reason logged) on failure.
    bool SaveScreenshot(const std::string& path) const;
    // The same at root/relative: only root may be reached through a link.
    bool SaveScreenshot(const std::string& root, const std::string& relative) const;

private:
    RenderTarget() = default;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
};

}  // namespace quillo::platform
