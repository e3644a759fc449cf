#pragma once
// The templates of the dialogs every screen uses: "BlackCutDialog", "Prefabs/WaitingDialog" and
// "TipDialog". Each dialog's Create (or Open, Show) registers them on first use; a template registered
// under the same path before that (a game-specific look, a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}

namespace quillo {

// Registers the templates that are not registered yet.
void RegisterCommonDialogTemplates(platform::Resources& resources);
// The same, on the current game context's resources.
void EnsureCommonDialogTemplates();

}  // namespace quillo
