#pragma once
// Draws the 3D half of a scene: every active mesh renderer, lit and fogged, as flat-shaded triangles
// sorted back to front and handed to SDL in one batch. Meshes are ordered by sorting layer, then by how
// high they reach above the board, then by the depth of their centres, and each mesh's triangles by their
// height, then their own depth: a part lying on another (a rail on a plate on a tile) is drawn after it
// however the camera looks at the board.
//
// What stands still is drawn once into a cached layer; only what moved during the last few frames is
// drawn over it each frame, and when nothing changed nothing is drawn at all.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Object.h"
#include "platform/render/LayerCopyPlan.h"
#include "platform/render/Material.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quillo::platform {

class Camera;
class MeshRenderer;
class PlannedCopy;
class ParticleEffect;
class RenderTarget;
class Scene;
class SceneObject;

struct ScreenVertex {
    glm::vec2 position;
    uint8_t r, g, b, a;
};

struct ScreenTriangle {
    ScreenVertex v[3];
    float depth;        // distance along the view axis; larger is farther
    float objectDepth;  // the same for the centre of the mesh it belongs to
    float top;          // world z of the highest point of that mesh (toward the camera is negative)
    float height;       // world z of the triangle's centre
    int layer;          // its renderer's sorting layer
};

struct SceneRenderStats {
    size_t renderers = 0;
    size_t staticTriangles = 0;
    size_t dynamicTriangles = 0;
    bool staticRebuilt = false;
    bool drawn = false;
    // Pixels of the cached layer copied to the screen this frame (all of them for a full copy).
    int64_t layerPixelsCopied = 0;
};

// How the cached layer reaches the screen: copied whole, or planned tile by tile (see LayerCopyPlan.h).
// Both give the same pixels; the plan pays off where textured pixels are dear, so by default windows
// use it and offscreen surfaces, whose copies are plain memory blits, do not.
enum class LayerCopy { Auto, Full, Planned };

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Brings the caches up to date; true when the picture differs from the last one drawn.
    bool Prepare(Scene& scene, const Camera* camera, const RenderSettings& settings, glm::vec2 viewport);
    // Draws the prepared picture into the target (background, cached layer, moving triangles).
    void Draw(RenderTarget& target);
    // The same in its parts. UpdateLayer draws what stands still into the cached layer when that
    // changed (leaving the renderer's target as it was); PutLayer puts the layer on the current target,
    // CopyLayer one rectangle of it (false without a layer); DrawMoving adds the moving triangles.
    void UpdateLayer(RenderTarget& target);
    void PutLayer(RenderTarget& target);
    bool CopyLayer(RenderTarget& target, const LayerRect& rect);
    void DrawMoving(RenderTarget& target);
    // Screen rectangles, apart from each other, that hold every moving triangle of the prepared frame.
    std::vector<LayerRect> MovingBounds() const;
    bool hasLayer() const { return _layer != nullptr; }
    // Counts the times the cached layer was drawn anew.
    uint64_t layerVersion() const { return _layerVersion; }
    // Forgets the cached layer, e.g. after the window was resized or exposed.
    void Invalidate() { _staticSignature = 0; }
    void SetLayerCopy(LayerCopy mode) {
        _layerCopy = mode;
        _staticDirty = true;
    }

    const SceneRenderStats& stats() const { return _stats; }
    // Frames a renderer keeps counting as moving after its last change.
    static constexpr int64_t kSettleFrames = 8;
    // Frames the layer must stand still before it is read back and planned: enough that a layer drawn
    // every frame is not read back every frame, few enough that a run's occasional changes are planned
    // at once.
    static constexpr int64_t kPlanAfterFrames = 3;

private:
    struct Entry {
        Ref<MeshRenderer> renderer;
        uint64_t key = 0;
        int64_t lastChange = 0;
        std::vector<ScreenTriangle> triangles;
        bool taken = false;  // carried over into this frame's list already
    };
    // What a walk of the tree gathers besides the renderers' triangles.
    struct WalkState {
        uint64_t staticSignature = 0;
        uint64_t picture = 0;
        bool cameraChanged = false;
    };

    // Depth first through the active objects, each object's world matrix from its parent's.
    void Walk(const SceneObject& object, const glm::mat4& parentWorld);
    // The renderer's entry from the last frame, moved into this frame's list (a new one if it has none).
    Entry& EntryFor(MeshRenderer* renderer, uint64_t key);

    void Rebuild(Entry& entry, const MeshRenderer& renderer, const glm::mat4& world);
    // The particles of a playing effect, as camera-facing squares, into _particles.
    void AddParticles(const ParticleEffect& effect, const glm::vec3& origin);
    void AddSquare(const glm::vec3& centre, float half, const glm::vec4& color);
    void DrawTriangles(RenderTarget& target, std::vector<const ScreenTriangle*>& triangles);
    void ClearToBackground(SDL_Renderer* r) const;

    // The renderers in the order of the last walk, and where each stands in it.
    std::vector<Entry> _entries, _nextEntries;
    std::unordered_map<const MeshRenderer*, size_t> _entryIndex;
    bool _reindex = false;
    WalkState _walk;
    std::vector<const ScreenTriangle*> _static;
    std::vector<const ScreenTriangle*> _dynamic;
    std::vector<ScreenTriangle> _particles;  // this frame's, drawn with the moving triangles
    int64_t _frame = 0;
    uint64_t _cameraKey = 0;
    uint64_t _staticSignature = 0;
    uint64_t _drawnSignature = 0;
    uint64_t _pictureSignature = 0;
    bool _staticDirty = true;
    SDL_Texture* _layer = nullptr;
    glm::ivec2 _layerSize{0, 0};
    LayerCopy _layerCopy = LayerCopy::Auto;
    std::unique_ptr<PlannedCopy> _planned;      // null: the layer is copied whole
    bool _planPending = false;                  // to plan once the layer stands still
    int64_t _layerDrawnAt = -kPlanAfterFrames;  // the frame the layer was last drawn
    uint64_t _layerVersion = 0;
    glm::vec4 _background{0, 0, 0, 1};
    SceneRenderStats _stats;

    // Per-frame view state.
    glm::mat4 _view{1.0f};
    glm::mat4 _projection{1.0f};
    glm::vec3 _cameraPosition{0.0f};
    glm::vec2 _viewport{0.0f};
    float _near = 0.3f;
    RenderSettings _settings;
};

}  // namespace quillo::platform
