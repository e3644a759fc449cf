#pragma once
// Levels shared as short codes: a level map with its budget and star thresholds, bit-packed, closed by a
// CRC-16 and written in Crockford's base32 (digits and capitals without I, L, O and U), e.g. 34
// characters for a 6 x 6 board with a car, two stones and four pieces.
//
//     const ShareCodeEncoding code = EncodeShareCode({map, railNum, {5, 4, 3}});
//     ShareCodeDecoding level = DecodeShareCode(code.code);     // level.level->map == map
//     LevelMapText(level.level->map)                               // the map file, byte for byte
//
// Reading a code forgives what people do when they copy one: lower case, I and L for 1, O for 0,
// hyphens and spaces anywhere. Anything else wrong (a character changed or dropped, a code from a later
// version, values that make no level) is refused with one line that says why; a changed character
// gives the "checksum" refusal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/cfgLevelData.h"
#include "gameplay/core/MapInfo.h"

namespace quillo {

namespace platform {
class Resources;
}

struct SharedLevel {
    MapInfo map;
    std::int32_t railNum = 0;
    std::vector<std::int32_t> starRating;  // exactly three thresholds

    bool operator==(const SharedLevel&) const = default;
};

struct ShareCodeEncoding {
    std::string code;   // empty when the level does not fit a code
    std::string error;  // why, in one line
};

struct ShareCodeDecoding {
    std::optional<SharedLevel> level;
    std::string error;  // one line when there is no level; starts with "checksum" for a changed code
};

// The largest values a code holds: boards up to 31 x 31 cells with at most 255 cells, 15 cars, 127
// stones and pieces, budgets and thresholds up to 127.
ShareCodeEncoding EncodeShareCode(const SharedLevel& level);
ShareCodeDecoding DecodeShareCode(std::string_view code);

// The level map as the game's map files write it: two-space indented JSON, keys in file order, a
// closing newline.
std::string LevelMapText(const MapInfo& map);

// The code of a level configuration as the game plays it: its map read through resources, its budget
// and thresholds (the level editor's and the game screen's "copy code"). Empty, with why, when the map
// does not read or does not fit a code.
ShareCodeEncoding LevelShareCode(const platform::Resources& resources, const cfgLevelData& config);

// The characters of the code alphabet (for the players' eyes and the tests).
inline constexpr std::string_view kShareCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF) of bytes.
std::uint16_t Crc16(std::string_view bytes);

}  // namespace quillo
