#pragma once
// The templates of the victory dialog, built in code: "Victory/VictoryDialog" and its prop reward entry
// "UI/Victory/RewardInfo". Each element the dialog links by a field is named like it. A template already
// registered under a path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
}

namespace quillo {

void RegisterVictoryTemplates(platform::Resources& resources);

}  // namespace quillo
