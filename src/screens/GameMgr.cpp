/*
 * Connects a game screen to the objects that outlive it. GameMgr registers itself in a slot of the
 * game context and, on Start, calls the banner hook and initialises the camera's components.
 * InitGameInfo hands its roots to the GameManager and withdraws them when destroyed. Both
 * teardowns first check that they are still the current owner.
 */
#include "screens/GameMgr.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/input/MouseTouchListening.h"
#include "gameplay/view/CameraMgr.h"
#include "gameplay/view/FogMgr.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "screens/GameSceneSetup.h"
#include "screens/GameView.h"
#include "util/GameContext.h"

namespace quillo {

namespace {
struct GameMgrSlot {
    platform::Ref<GameMgr> instance;
};
}  // namespace

// Null without a current context, before a GameMgr has woken in it and after the registered one is
// destroyed.
GameMgr* GameMgr::I() {
    if (!GameContext::HasCurrent()) return nullptr;
    GameMgrSlot* slot = GameContext::Current().Find<GameMgrSlot>();
    return slot ? slot->instance.Get() : nullptr;
}

void GameMgr::Awake() {
    GameContext::Current().Get<GameMgrSlot>().instance = this;
    _gameView = sceneObject().GetComponentInChildren<GameView>();
}

void GameMgr::Start() {
    // Picks up a GameView that was not yet below this object during Awake.
    if (!_gameView) _gameView = sceneObject().GetComponentInChildren<GameView>();
    GameScope& scope = GameScope::Current();
    CallHook(scope.Services().showBanner);
    platform::Camera& camera = GameCamera(scope.Runtime().scene());
    if (auto* mgr = camera.sceneObject().GetComponent<CameraMgr>()) mgr->Init();
    if (auto* fog = camera.sceneObject().GetComponent<FogMgr>()) fog->Init();
}

void GameMgr::OnDestroy() {
    if (!GameContext::HasCurrent()) return;
    // A later GameMgr overwrites the slot in Awake, and destroying the earlier one must not
    // unregister it.
    if (GameMgrSlot* slot = GameContext::Current().Find<GameMgrSlot>(); slot && slot->instance.Get() == this)
        slot->instance.Reset();
}

void InitGameInfo::Awake() {
    GameScope& scope = GameScope::Current();
    GameRoots roots{_mapRoot, _controlAreaRoot, _elementRoot, _trackRoot, _sceneElementRoot, _scenePriceRoot};
    GameManager& game = scope.Game();
    // The board under the hand: the control area maps the pointer to cells.
    if (platform::SceneObject* area = _controlAreaRoot.Get()) area->AddComponent<MouseTouchListening>(game);
    game.Init(roots);
}

void InitGameInfo::OnDestroy() {
    if (!GameContext::HasCurrent()) return;
    GameManager& game = GameScope::Current().Game();
    // Only the roots the controller builds under now; a newer game screen may have handed over its own.
    if (game.Roots().mapRoot.Get() != _mapRoot.Get()) return;
    game.Clear();
    // Clear runs first, while the roots are still set; the empty set then drops them.
    game.Init({});
}

}  // namespace quillo
