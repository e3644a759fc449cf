#pragma once
// The game screen's manager (on the screen's 2D half): the living instance is I() while the screen
// exists; on its first frame it finds the HUD, shows the banner and dresses the camera. InitGameInfo,
// on the 3D half, hands the board's six roots to the game controller when the half is created, and
// takes the board down with them when the half goes.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/Authoring.h"

namespace quillo {

class GameView;

class GameMgr : public platform::Component {
public:
    static constexpr const char* kGameViewPath = "Main Canvas/MainRootUI/GameScene/GameView";

    static GameMgr* I();
    GameView* gameView() const { return _gameView.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<GameView> _gameView;
};

class InitGameInfo : public platform::Component {
public:
    explicit InitGameInfo(const Authoring<InitGameInfo>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    platform::Ref<platform::SceneObject> _mapRoot, _controlAreaRoot, _elementRoot, _trackRoot,
        _sceneElementRoot, _scenePriceRoot;

protected:
    void Awake() override;
    // The board goes with its roots: the game controller lets go of the level and its view, so it holds
    // nothing of a screen that is gone.
    void OnDestroy() override;
};

}  // namespace quillo
