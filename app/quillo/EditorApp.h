#pragma once
// `quillo --editor`: the level and scenery editors in the game's window.

#include "GameApp.h"

namespace quillo {

// Runs the editor on options.editor (empty: a new board); returns the process exit code.
int RunEditor(const GameAppOptions& options);

}  // namespace quillo
