#pragma once
// The language tables' part of "quillo-level check": every listed language has a table with every key
// the screens use, and every text can be drawn with the game's font.

#include <string>

#include "LevelCheck.h"

namespace quillo::tools {

// Adds a summary line per table and a problem line per missing table, key or glyph.
void CheckLanguageTables(const std::string& assetsDir, CheckReport& report);

}  // namespace quillo::tools
