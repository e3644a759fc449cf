#pragma once
// Levels players share by code, kept in the data folder's shared/ folder: one file per level, named
// after the hash of its code (never after anything the code's text says), holding the code and the best
// stars won on it. Those stars are the shared level's own: the player's records never see them.
//
//     const SharedImport imported = ImportSharedLevel(code, dataDir, assetsDir);
//     if (!imported.error.empty()) tell(imported.error);       // "checksum: ...", "cannot be won ..."

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/core/ShareCode.h"
#include "screens/shared/SharedLevelStore.h"

namespace quillo {

inline constexpr std::string_view kSharedFolder = kSharedLevelsFolder;

struct SharedImport {
    std::string file;          // below the data folder: "shared/<hash>.json"; empty when refused
    std::string error;         // one line when refused
    bool alreadyKept = false;  // the same level was imported before; its stars stay
    std::optional<SharedLevel> level;
    std::int32_t minimum = 0;  // the fewest pieces that win it
};

// Reads a share code and keeps its level: the code must read (a changed character gives the
// "checksum" refusal), its map must pass the level checker, and the solver must win it within its
// budget. An unwinnable level is refused and nothing is written.
SharedImport ImportSharedLevel(std::string_view code, const std::string& dataDir,
                               const std::string& assetsDir);

// The file name a code is kept under: the first 16 hex digits of the SHA-256 of its canonical form.
std::string SharedLevelFileName(const SharedLevel& level);

}  // namespace quillo
