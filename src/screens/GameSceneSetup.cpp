/*
 * Connects the board's models and car movement to the game controller, and aims the camera at the
 * finished board. InstallBoardPlay leaves a builder in the scope's services; that builder makes
 * one view per level, and the view passes load, unload and hint calls on to a LevelView. The roots
 * from CreateGameSceneRoots are what a view loads into and also what FrameBoard measures. Framing
 * therefore finds the board's true centre only after tiles exist under the control area root.
 */
#include "screens/GameSceneSetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/core/GameScope.h"
#include "gameplay/core/Level.h"
#include "gameplay/motion/MotionSetup.h"
#include "gameplay/motion/NodeTrainView.h"
#include "gameplay/motion/TrainMotion.h"
#include "gameplay/view/CameraMgr.h"
#include "gameplay/view/FogMgr.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

// The board view as the game controller drives it, with the movement's car views and the train show
// of the level being played.
class BoardView final : public ILevelView {
public:
    BoardView(Level& level, TrainMotion& motion, const GameTextureManager& textures)
        : _view(level, NodeTrainView::MakerFor(motion), &textures) {}
    // LevelView takes the roots in its own order, with the map root fourth. All six are plain
    // object pointers, so two swapped arguments would still compile.
    void LoadView(const GameRoots& r) override {
        _view.LoadView(r.controlAreaRoot.Get(), r.elementRoot.Get(), r.trackRoot.Get(), r.mapRoot.Get(),
                       r.sceneElementRoot.Get(), r.scenePriceRoot.Get());
    }
    void UnloadView() override { _view.UnloadView(); }
    void ShowHintGhost(Vec2i cell, TrackType type) override { _view.ShowHintGhost(cell, type); }
    void ClearHintGhost() override { _view.ClearHintGhost(); }

private:
    LevelView _view;
};

struct BoardViewBuilder final : IGameViewBuilder {
    // Looks up the movement and the textures once and keeps references to them, so both must
    // outlive the builder and the views it makes.
    explicit BoardViewBuilder(GameContext& context)
        : motion(context.Get<TrainMotion>()), textures(GameScope::Of(context).Textures()) {}
    std::unique_ptr<ILevelView> CreateLevelView(Level& level) override {
        return std::make_unique<BoardView>(level, motion, textures);
    }
    TrainMotion& motion;
    const GameTextureManager& textures;
};

constexpr float kFieldOfView = 50.0f;
// Away from looking straight at the board, so the pieces show their height.
constexpr float kTiltDegrees = 15.0f;
constexpr float kMargin = 0.9f;  // cells of scenery kept in view around the board

}  // namespace

void InstallBoardPlay(GameContext& context) {
    // Comes first because the model behaviours on the next line are built from this motion.
    TrainMotion& motion = InstallTrainMotion(context);
    RegisterGameModels(context.Runtime(), MotionModelBehaviours(motion));
    // The services get only the address of the context's builder, so the context has to outlive
    // their use of it.
    GameScope::Of(context).Services().viewBuilder = &context.Get<BoardViewBuilder>();
}

GameRoots CreateGameSceneRoots(platform::Scene& scene) {
    platform::SceneObject* game = scene.CreateObject("GameScene");
    GameRoots roots;
    // Tiles, elements and tracks hang under the map root, while the scenery and price roots below
    // are its siblings under the game root.
    roots.mapRoot = scene.CreateObject("MapRoot", game);
    roots.controlAreaRoot = scene.CreateObject("ControlAreaRoot", roots.mapRoot.Get());
    roots.elementRoot = scene.CreateObject("ElementRoot", roots.mapRoot.Get());
    roots.trackRoot = scene.CreateObject("TrackRoot", roots.mapRoot.Get());
    roots.sceneElementRoot = scene.CreateObject("SceneElementRoot", game);
    roots.scenePriceRoot = scene.CreateObject("ScenePriceRoot", game);
    return roots;
}

// A main camera that already exists is returned untouched: the lens values, CameraMgr and FogMgr
// below go only to a camera created here.
platform::Camera& GameCamera(platform::Scene& scene) {
    if (platform::Camera* existing = platform::Camera::Main(scene)) return *existing;
    platform::SceneObject* object = scene.CreateObject("Main Camera");
    auto* camera = object->AddComponent<platform::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClip = 0.3f;
    camera->farClip = 100.0f;
    object->AddComponent<CameraMgr>()->backgroundColor = {0.16f, 0.2f, 0.16f, 1.0f};
    object->AddComponent<FogMgr>()->fogColor = {0.16f, 0.2f, 0.16f, 1.0f};
    return *camera;
}

void FrameBoard(platform::Camera& camera, const GameRoots& roots, const Level& level, glm::vec2 screen) {
    FrameBoard(camera, roots, level, screen, platform::ui::Rect{0.0f, 0.0f, screen.x, screen.y});
}

// Sets the tilt once, then searches for a distance and a target point; the field of view is read
// but not changed. Without a control area root the camera stays where it was.
void FrameBoard(platform::Camera& camera, const GameRoots& roots, const Level& level, glm::vec2 screen,
                const platform::ui::Rect& area) {
    platform::SceneObject* plane = roots.controlAreaRoot.Get();
    if (!plane) return;
    // The board's cells in world space: the control area holds one tile per cell.
    const Vec2i size = level.MapSize();
    // A board 8 cells wide gives 8 * 0.5 + 0.9 = 4.9 to each side of the centre.
    const float halfW = static_cast<float>(size.x) * 0.5f + kMargin;
    const float halfH = static_cast<float>(size.y) * 0.5f + kMargin;
    glm::vec3 centre(0.0f);
    if (plane->ChildCount() > 0) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < plane->ChildCount(); ++i) {
            const glm::vec3 p = plane->Child(i)->position();
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The middle of the outermost tile positions, so tiles from x = 0 to x = 7 give 3.5.
        // Without tiles the centre stays at the origin.
        centre = (lo + hi) * 0.5f;
        centre.z = 0.0f;
    }
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 9.0f / 16.0f;
    // Half the height seen at distance 1. At 50 degrees it is about 0.466, so a half height of 5
    // needs a distance of about 10.7.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // A first guess: the distance at which the board's width and height both fit the whole screen.
    float distance = std::max(halfH / tanHalf, halfW / (tanHalf * aspect));
    const float tilt = glm::radians(kTiltDegrees);
    // The viewing direction that belongs to the angles set below; both come from kTiltDegrees and
    // must agree, since the camera is moved back along this vector.
    const glm::vec3 forward(0.0f, std::sin(tilt), std::cos(tilt));
    platform::SceneObject& object = camera.sceneObject();
    object.SetEulerAngles({-kTiltDegrees, 0.0f, 0.0f});
    glm::vec3 target = centre;
    const std::array<glm::vec3, 4> corners{
        centre + glm::vec3(-halfW, -halfH, 0.0f), centre + glm::vec3(halfW, -halfH, 0.0f),
        centre + glm::vec3(halfW, halfH, 0.0f), centre + glm::vec3(-halfW, halfH, 0.0f)};
    // The passes below divide by the area's size, so an area or screen too small to fit into keeps
    // the first guess, centred on the screen.
    if (area.width <= 1.0f || area.height <= 1.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        object.SetPosition(target - forward * distance);
        return;
    }
    // Under the tilt the board's picture is a trapezoid: fit its bounds into the area by turns, scaling
    // the distance and sliding the point looked at until both settle.
    for (int pass = 0; pass < 24; ++pass) {
        object.SetPosition(target - forward * distance);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& c : corners) {
            const glm::vec3 p = camera.WorldToScreenPoint(c, screen);
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
        const glm::vec2 extent = hi - lo;
        // The larger ratio decides, so that both sides fit: a picture 600 pixels wide in a 500
        // pixel area gives 1.2, and the distance grows by that factor.
        const float scale = std::max(extent.x / area.width, extent.y / area.height);
        const glm::vec2 offset = (lo + hi) * 0.5f - area.center();
        const bool fitted = std::abs(scale - 1.0f) < 0.002f && glm::length(offset) < 0.5f;
        if (fitted) break;
        // The point on the board under where the picture's centre should move from.
        const platform::Ray ray = camera.ScreenPointToRay(screen * 0.5f + offset, screen);
        if (const std::optional<float> hit =
                IntersectPlane(ray, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f))) {
            glm::vec3 shift = ray.At(*hit) - target;
            shift.z = 0.0f;
            target += shift;
        }
        if (scale > 0.0f) distance *= scale;
    }
    // Applies the last correction when the passes run out before the fit settles; after a break it
    // sets the same position again.
    object.SetPosition(target - forward * distance);
}

}  // namespace quillo
