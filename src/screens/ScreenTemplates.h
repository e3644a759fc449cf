#pragma once
// The templates of the game's screens and their dialogs, built in code: the game screen "GameScene"
// (the HUD) with its 3D half "GameScene3D" (the board's roots), the loading and main screens
// (MainSceneTemplates.h), the pause dialog "Pause/PauseDialog" and the star explanation "UI/Star/StarBox". A
// template already registered under a path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}

namespace quillo {

void EnsureScreenTemplates(platform::Resources& resources);

// Sizes of the HUD's bands in canvas units of the 1080 x 1920 reference screen.
inline constexpr float kHudTopBand = 330.0f;
inline constexpr float kHudBottomBand = 360.0f;

}  // namespace quillo
