#pragma once
// The game scene as the game and the tools build it: the game controller's seams filled with the real
// board view and car movement, the board models registered, the six scene roots, and a camera that
// frames the board.

#include <glm/vec2.hpp>

#include "platform/ui/Geometry.h"

#include "gameplay/core/GameServices.h"

namespace quillo::platform {
class Camera;
class Runtime;
class Scene;
}  // namespace quillo::platform

namespace quillo {

class GameContext;
class Level;

// Registers the board models and points the game controller of the context at the board view and
// the car movement. Once per game context.
void InstallBoardPlay(GameContext& context);

// The six roots of the game scene, named as the game scene names them, under a new root "GameScene".
GameRoots CreateGameSceneRoots(platform::Scene& scene);

// The game scene's camera ("Main Camera", with the camera and fog dressing), created on first use.
platform::Camera& GameCamera(platform::Scene& scene);

// Places the camera so that the whole board (and a margin) is in view at this screen size, looking at
// it from below its bottom edge, tilted so the pieces show their height.
void FrameBoard(platform::Camera& camera, const GameRoots& roots, const Level& level, glm::vec2 screen);
// The same, with the board (and its margin) fitted into area, a part of the screen (pixels, y down):
// the space the HUD leaves free.
void FrameBoard(platform::Camera& camera, const GameRoots& roots, const Level& level, glm::vec2 screen,
                const platform::ui::Rect& area);

}  // namespace quillo
