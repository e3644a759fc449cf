/*
 * Sets up an SDL renderer over a window or a memory surface and turns what it has drawn into PNG
 * bytes or a file. Each factory fills a fresh object step by step and, when a step fails, logs the
 * SDL error and returns null, leaving the destructor to free what was already made. Both ways of
 * saving go through ScreenshotPng, which encodes in memory, so the file writer gets finished
 * bytes.
 */
#include "platform/render/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"

namespace quillo::platform {
namespace {
// Asks first whether video is already up, because SDL counts each SDL_InitSubSystem call; a second
// window adds no count.
bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("video init failed: ") + SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

// The renderer goes first, since it draws on the window or surface freed after it. A target given
// up halfway has null members here, which are skipped.
RenderTarget::~RenderTarget() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_surface) SDL_FreeSurface(_surface);
}

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, int width, int height) {
    if (!EnsureVideo()) return nullptr;
    // Batching stays on even when a driver is named explicitly.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!target->_window) {
        Log::Error(std::string("window failed: ") + SDL_GetError());
        return nullptr;
    }
    target->_renderer = SDL_CreateRenderer(target->_window, -1, SDL_RENDERER_TARGETTEXTURE);
    // Without a driver that can render to textures, SDL's software renderer stands in; only when
    // that fails too is the window given up.
    if (!target->_renderer)
        target->_renderer = SDL_CreateRenderer(target->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!target->_renderer) {
        Log::Error(std::string("renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    // Triangles drawn without a texture take this blend mode; without it their alpha would be
    // ignored.
    SDL_SetRenderDrawBlendMode(target->_renderer, SDL_BLENDMODE_BLEND);
    return target;
}

std::unique_ptr<RenderTarget> RenderTarget::CreateSurface(int width, int height) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target->_surface) {
        Log::Error(std::string("surface failed: ") + SDL_GetError());
        return nullptr;
    }
    target->_renderer = SDL_CreateSoftwareRenderer(target->_surface);
    if (!target->_renderer) {
        Log::Error(std::string("software renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(target->_renderer, SDL_BLENDMODE_BLEND);
    return target;
}

glm::vec2 RenderTarget::size() const {
    int w = 0, h = 0;
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) return {w, h};
    if (_surface) return {_surface->w, _surface->h};
    return {0, 0};
}

void RenderTarget::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

namespace {
// An SDL stream that appends what is written to a string.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    // data1 holds the address of the string set in ScreenshotPng. SDL wants the number of items
    // back, not bytes: 100 items of size 4 append 400 bytes and return 100.
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}
}  // namespace

std::optional<std::string> RenderTarget::ScreenshotPng() const {
    const glm::vec2 s = size();
    const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Error(std::string("screenshot failed: ") + SDL_GetError());
        return std::nullopt;
    }
    std::string png;
    bool ok =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        SDL_RWops* stream = SDL_AllocRW();
        ok = stream != nullptr;
        if (ok) {
            stream->type = SDL_RWOPS_UNKNOWN;
            stream->write = AppendToString;
            stream->hidden.unknown.data1 = &png;
            // The 0 tells SDL_image to leave the stream open: it has no close function, so
            // SDL_FreeRW releases it here.
            ok = IMG_SavePNG_RW(shot, stream, 0) == 0;
            SDL_FreeRW(stream);
        }
    }
    if (!ok) Log::Error(std::string("screenshot failed: ") + SDL_GetError());
    SDL_FreeSurface(shot);
    if (!ok) return std::nullopt;
    return png;
}

// A failed capture was already logged by ScreenshotPng, so the log here covers just the write.
bool RenderTarget::SaveScreenshot(const std::string& path) const {
    auto png = ScreenshotPng();
    if (!png) return false;
    const WriteOutcome written = WriteFileAt(path, *png);
    if (!written.ok) Log::Error("screenshot failed: " + written.error);
    return written.ok;
}

bool RenderTarget::SaveScreenshot(const std::string& root, const std::string& relative) const {
    auto png = ScreenshotPng();
    if (!png) return false;
    const WriteOutcome written = WriteFileUnder(root, relative, *png);
    if (!written.ok) Log::Error("screenshot failed: " + written.error);
    return written.ok;
}

}  // namespace quillo::platform
