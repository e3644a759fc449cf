#pragma once
// The chapter list and the settings as the game program puts them on the main screen: their panels'
// templates, the level box and settings dialog, and the browser the settings' links open pages in (not
// owned; it must outlive the context's screens). The chapter data is built by the loading screen.

namespace quillo::platform {
class IBrowser;
}

namespace quillo {

class GameContext;

void InstallMainScreenPanels(GameContext& context, platform::IBrowser* browser);

}  // namespace quillo
