#pragma once
// Where the main screen finds its panels. A bottom button names its panel ("Home", "LevelChapter",
// "Setting"); the panel is the object template at "MainPanel/" + name + "Panel", whose root carries a
// BaseMainPanel. A module that builds a panel registers its template with RegisterMainPanel, before or
// after the main screen's own templates: a registered panel replaces the placeholder the main screen
// keeps for a name, and the placeholder never replaces it. A name without any template makes its button
// do nothing.
//
//   RegisterMainPanel(runtime.resources(), kLevelChapterPanel, BuildLevelChapterPanel);
//
// The factory builds the panel's tree under parent (the content area, which fills the space between the
// top and bottom bars) and returns its root, anchored to fill its parent.

#include <string>
#include <string_view>

#include "platform/Resources.h"

namespace quillo {

inline constexpr const char* kMainPanelPrefix = "MainPanel/";
inline constexpr const char* kHomePanel = "Home";
inline constexpr const char* kLevelChapterPanel = "LevelChapter";
inline constexpr const char* kSettingPanel = "Setting";

// "MainPanel/" + name + "Panel".
std::string MainPanelPath(std::string_view name);

// Registers the panel of a bottom button by name, replacing what was there.
void RegisterMainPanel(platform::Resources& resources, std::string_view name,
                       platform::Resources::Factory factory);

// Registers the main screen's placeholder for a panel that no module has registered yet.
void RegisterMainPanelPlaceholder(platform::Resources& resources, std::string_view name,
                                  platform::Resources::Factory factory);

}  // namespace quillo
