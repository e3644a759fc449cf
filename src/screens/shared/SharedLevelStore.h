#pragma once
// The levels players imported by share code, as the data folder's shared/ folder keeps them: one small
// JSON file per level, {"code": "...", "stars": N}, named after the hash of its code. The stars are the
// best won on that level and belong to it alone: the player's level records never see them.
//
//     const SharedLevelListing listing = ListSharedLevels(dataDir);   // damaged files skipped, logged
//     KeepSharedStars(dataDir, listing.levels[0].file, 2);            // kept only when better
//
// A file that does not read (not JSON, no code, a code that does not decode, stars out of range, a
// link, too large) is skipped with one log line saying why; nothing in the folder is changed by
// reading it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/core/ShareCode.h"

namespace quillo {

inline constexpr std::string_view kSharedLevelsFolder = "shared";
// No record the game writes comes near this.
inline constexpr std::size_t kMaxSharedRecordBytes = 16 * 1024;

struct SharedLevelEntry {
    std::string file;  // below the data folder: "shared/<hash>.json"
    std::string code;  // as written in the file
    SharedLevel level;
    std::int32_t stars = 0;  // the best won so far, 0 to 3
};

struct SharedLevelListing {
    std::vector<SharedLevelEntry> levels;  // in file-name order
    std::vector<std::string> skipped;      // one line for each file left out
};

// The record a shared level is kept in.
std::string SharedLevelRecordText(std::string_view code, std::int32_t stars);

// Every readable level of <dataDir>/shared/; a missing folder is an empty list.
SharedLevelListing ListSharedLevels(const std::string& dataDir);

struct SharedStarsOutcome {
    bool ok = false;
    bool improved = false;  // the file now holds more stars than before
    std::string error;      // when not ok
};

// Keeps stars for the shared level in file (below dataDir) when they beat the stars it holds; the
// record is read again first, so a file changed or removed since the list was made is not overwritten
// with a stale code.
SharedStarsOutcome KeepSharedStars(const std::string& dataDir, const std::string& file, std::int32_t stars);

}  // namespace quillo
