/*
 * Wires the screens into the game scope's services and gives the program its entry points to the
 * game screen. InstallGameScreens has to run before play, because the hooks it fills are how the
 * game reaches the dialogs and the button sound. The remaining functions look up the live screen
 * on each call and hold no state.
 */
#include "screens/GameScreens.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/input/MouseTouchListening.h"
#include "platform/Runtime.h"
#include "screens/GameMgr.h"
#include "screens/GameView.h"
#include "screens/ScreenTemplates.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/victory/VictoryDialog.h"
#include "screens/victory/VictoryTemplates.h"
#include "ui/BlackCutDialog.h"
#include "ui/SceneMgr.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"

namespace quillo {

void InstallGameScreens(GameContext& context) {
    GameScope& scope = GameScope::Of(context);
    EnsureScreenTemplates(context.Runtime().resources());
    RegisterVictoryTemplates(context.Runtime().resources());
    // The hooks below capture this pointer, so the scope must outlive them.
    GameScope* s = &scope;
    scope.Services().createVictoryDialog = [s] { VictoryDialog::Create(*s); };
    scope.Services().hideBlackCut = [] { BlackCutDialog::Hide(); };
    scope.Services().openStarDescription = [s] { StarDiscriptionBox::CreateOncePerProcess(s->Constants()); };
    // The sound hook is read at each press, so one assigned later is still used.
    UIAudio::SetPlayer([s](std::string_view key) { CallHook(s->Services().playSound, key); });
}

std::optional<std::string> OpenGameScreen(GameScope& scope, LevelChoice choice) {
    // The scene comes first because loading it brings the roots the level is built under.
    if (!SceneMgr::LoadScene3D(kGameScene)) return std::string("the game screen cannot be built");
    std::optional<std::string> error = scope.Game().InitGame(choice.level, choice.isFixed, false);
    // Only a level that really loaded is logged as started.
    if (!error) CallHook(scope.Services().logLevelStart, choice.isFixed, choice.level);
    return error;
}

GameView* CurrentGameView() {
    GameMgr* mgr = GameMgr::I();
    return mgr ? mgr->gameView() : nullptr;
}

const MouseTouchListening* CurrentTouchArea(GameScope& scope) {
    platform::SceneObject* area = scope.Game().Roots().controlAreaRoot.Get();
    return area ? area->GetComponent<MouseTouchListening>() : nullptr;
}

// True means the game screen took the key, even when the matching button was hidden and nothing
// happened.
bool PressGameKey(GameKey key) {
    GameView* view = CurrentGameView();
    if (!view || SceneMgr::GetCurSceneName() != kGameScene) return false;
    switch (key) {
        case GameKey::Space:
            view->PressGoKey();
            break;
        case GameKey::R:
            view->PressRestartKey();
            break;
        case GameKey::Escape:
            view->PressPauseKey();
            break;
        case GameKey::Undo:
            view->PressUndoKey();
            break;
        case GameKey::Speed:
            view->PressSpeedKey();
            break;
        case GameKey::Hint:
            view->PressHintKey();
            break;
        case GameKey::CopyCode:
            view->CopyLevelCode();
            break;
    }
    return true;
}

}  // namespace quillo
