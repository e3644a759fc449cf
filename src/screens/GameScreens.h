#pragma once
// The screens as the game program puts them together: the templates and the seams the screens fill,
// opening the game screen on a level, and the keys that stand for the HUD's buttons.

#include <optional>
#include <string>

#include "screens/LevelEntry.h"

namespace quillo {

class GameContext;
class GameScope;
class GameView;
class MouseTouchListening;

// Registers the screens' templates and fills the seams they serve: the victory dialog a win opens, the
// fade a loaded level removes, the star explanation the tutorial opens (once per run of the process) and
// the button sound, played through the game's audio seam.
void InstallGameScreens(GameContext& context);

// Switches to the game screen and loads a level there, taking no energy (the program's own start).
// Empty when the level is loaded, otherwise what is wrong.
std::optional<std::string> OpenGameScreen(GameScope& scope, LevelChoice choice);

// The HUD of the game screen in front, if that screen is up.
GameView* CurrentGameView();
// The board's touch area of the game screen, if it is up.
const MouseTouchListening* CurrentTouchArea(GameScope& scope);

enum class GameKey { Space, R, Escape, Undo, Speed, Hint, CopyCode };
// The key as the HUD's button it stands for: Space the start button, R the restart button while it is
// shown, Escape the pause button (or, with the pause dialog open, its continue), Undo (Ctrl+Z or
// Backspace) the undo button before the run, Speed (F) the run-speed toggle during it, Hint (H) the
// hint button before the run, CopyCode (Ctrl+C) the level's share code to the clipboard. False when no game
// screen is up (the program decides then).
bool PressGameKey(GameKey key);

}  // namespace quillo
