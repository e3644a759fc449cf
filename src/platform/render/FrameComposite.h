#pragma once
// The still part of a whole frame, the scene's cached layer with the UI drawn over it, kept in a texture
// while neither changes. A frame in which only some things move then costs the composite's copy plan,
// and in the rectangles that hold what moves the layer, the moving triangles and the UI clipped to them:
// the UI is not drawn again over the whole screen sixty times a second. The same pixels as drawing the
// scene and then the UI.

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/render/SceneRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quillo::platform {

class PlannedCopy;
class RenderTarget;
class UIRenderer;

class FrameComposite {
public:
    FrameComposite();
    ~FrameComposite();
    FrameComposite(const FrameComposite&) = delete;
    FrameComposite& operator=(const FrameComposite&) = delete;

    // Told every frame whether the UI changed: the composite waits for it to stand still a while.
    void NoteFrame(bool uiChanged) { _uiStillFrames = uiChanged ? 0 : _uiStillFrames + 1; }
    // Draws the prepared frame; false when the composite does not serve this frame (the UI is still
    // changing, the target is no window, nothing could be read back), and the caller draws as usual.
    bool Draw(RenderTarget& target, SceneRenderer& scene, UIRenderer& ui);
    // Auto serves windows only (like the layer's plan); Planned serves any target, Full none.
    void SetMode(LayerCopy mode) { _mode = mode; }
    // Frames it drew, and times it composed the still picture anew.
    int64_t framesServed() const { return _served; }
    int64_t composed() const { return _composed; }
    // Frames the UI must stand still before the composite serves (the scene's layer, drawn frames as
    // many as before it is planned).
    static constexpr int kSettleFrames = 8;

private:
    // Over the still picture on the target: the moving rectangles drawn as usual.
    static void FinishFrame(RenderTarget& target, SceneRenderer& scene, UIRenderer& ui);

    LayerCopy _mode = LayerCopy::Auto;
    int _uiStillFrames = 0;
    int _layerStillFrames = 0;  // drawn frames since the scene's layer last changed
    uint64_t _seenLayerVersion = 0;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    glm::ivec2 _size{0, 0};
    std::unique_ptr<PlannedCopy> _plan;  // null: nothing composed yet
    uint64_t _layerVersion = 0;
    uint64_t _uiSignature = 0;
    int64_t _served = 0;
    int64_t _composed = 0;
};

}  // namespace quillo::platform
