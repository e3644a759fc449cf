#pragma once
// The templates of the settings, built in code: the main screen's "Setting" panel and the dialog
// "SettingDialog". A template already registered under a path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}

namespace quillo {

// Registers the settings panel as the main screen's "Setting" panel, and the settings dialog.
void RegisterSettingScreens(platform::Resources& resources);
// The settings dialog's template, unless one is registered.
void EnsureSettingTemplates(platform::Resources& resources);

}  // namespace quillo
