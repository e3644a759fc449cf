#include "platform/render/FrameComposite.h"

#include <SDL.h>

#include <vector>

#include "platform/render/PlannedCopy.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UIRenderer.h"

namespace quillo::platform {
namespace {
// Tiles of the composite's copy plan, as for the layer's.
constexpr int kTile = 8;
}  // namespace

FrameComposite::FrameComposite() = default;

FrameComposite::~FrameComposite() {
    if (_texture) SDL_DestroyTexture(_texture);
}

bool FrameComposite::Draw(RenderTarget& target, SceneRenderer& scene, UIRenderer& ui) {
    const bool serves = _mode == LayerCopy::Planned || (_mode == LayerCopy::Auto && target.isWindow());
    if (!serves) return false;
    SDL_Renderer* r = target.renderer();
    scene.UpdateLayer(target);
    // Composed only once both halves stand still: while either keeps changing, composing every few
    // frames would cost more than it saves.
    _layerStillFrames = scene.layerVersion() == _seenLayerVersion ? _layerStillFrames + 1 : 0;
    _seenLayerVersion = scene.layerVersion();
    if (_uiStillFrames < kSettleFrames || _layerStillFrames < SceneRenderer::kPlanAfterFrames ||
        !scene.hasLayer())
        return false;
    const glm::ivec2 size(target.size());
    if (!_texture || size != _size || r != _renderer) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
        _size = size;
        _renderer = r;
        _plan.reset();
        if (!_texture) return false;
    }
    if (!_plan || scene.layerVersion() != _layerVersion || ui.signature() != _uiSignature) {
        // Composed on the screen itself and read back from there, so the composite holds the very
        // pixels the usual way of drawing gives (a texture target rasterises edges that fall on pixel
        // centres to the other side).
        scene.PutLayer(target);
        ui.Draw(target);
        std::vector<uint32_t> pixels;
        _plan.reset();
        _layerVersion = scene.layerVersion();
        _uiSignature = ui.signature();
        if (!PlannedCopy::ReadPixels(r, size, pixels) ||
            SDL_UpdateTexture(_texture, nullptr, pixels.data(), size.x * 4) != 0) {
            // The screen holds what stands still, with the UI over it: finish the frame as usual.
            FinishFrame(target, scene, ui);
            return true;
        }
        _plan = std::make_unique<PlannedCopy>();
        _plan->Plan(r, pixels, size, kTile);
        ++_composed;
        FinishFrame(target, scene, ui);
        ++_served;
        return true;
    }
    _plan->Draw(r, _texture);
    FinishFrame(target, scene, ui);
    ++_served;
    return true;
}

void FrameComposite::FinishFrame(RenderTarget& target, SceneRenderer& scene, UIRenderer& ui) {
    // Where things move, the frame is drawn as usual: what stands still, what moves, the UI over both.
    const std::vector<LayerRect> moving = scene.MovingBounds();
    for (const LayerRect& rect : moving)
        scene.CopyLayer(target, rect);
    scene.DrawMoving(target);
    for (const LayerRect& rect : moving)
        ui.DrawWithin(target, rect);
}

}  // namespace quillo::platform
