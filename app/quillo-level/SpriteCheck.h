#pragma once
// The sprite part of "quillo-level check": every sprite the game names (its sprite table, the UI
// templates, the prop icons of the props the tables hand out or sell) has a picture under the assets
// folder whose size can be read.

#include <string>

#include "LevelCheck.h"

namespace quillo::tools {

// Adds a summary line and one problem line per sprite without a usable picture. Runs inside the
// check's game context, after the tables are loaded.
void CheckSprites(const std::string& assetsDir, CheckReport& report);

}  // namespace quillo::tools
