#pragma once
// The templates of the loading screen "LoadScene", the main screen "MainScene" with its top and bottom
// bars, and its panels: the home panel and placeholders for the chapter list and the settings until
// their modules register them (see MainPanels.h). Built in code; a template already registered under a
// path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}

namespace quillo {

void RegisterMainSceneTemplates(platform::Resources& resources);

// Heights of the main screen's bars in canvas units of the 1080 x 1920 reference screen.
inline constexpr float kMainTopBar = 210.0f;
inline constexpr float kMainBottomBar = 250.0f;

}  // namespace quillo
