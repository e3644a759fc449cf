#pragma once
// The audio table "Json/Other/cfgAudio": sound key → clip, volume, interval and whether the clip is
// made when the audio manager starts. The table is read local-first, so a remote update may deliver
// it; every value is checked on the way in (a volume outside 0…1 is clamped, a negative interval is
// 0, a clip path that would leave the assets folder is refused with its entry).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

struct AudioInfo {
    std::string file;       // resource path of the clip ("Audio/Sound/Victory")
    float volume = 1.0f;    // 0…1
    float interval = 0.0f;  // seconds between two plays of the key as a sound; 0: no limit
    bool load = false;      // made when the audio manager starts rather than on first use
};

struct AudioTable {
    std::map<std::string, AudioInfo, std::less<>> entries;
    // One line per entry left out or value changed, naming the key.
    std::vector<std::string> problems;
};

inline constexpr std::string_view kAudioTablePath = "Json/Other/cfgAudio";

// Reads a table's text. An entry that is not an object, has no usable clip path or a value of the
// wrong type is left out; a whole text that is not a JSON object gives no entries and one problem.
AudioTable ParseAudioTable(std::string_view text);

// Brings one entry's values into range. A problem text when something was changed or the entry must
// be refused (then refused is set).
std::optional<std::string> SanitiseAudioInfo(std::string_view key, AudioInfo& info, bool& refused);

// The table the game plays from: the built-in one with a local (updated) table's entries over it, so a
// broken or partial update loses none of the shipped keys. Problems are logged.
AudioTable LoadAudioTable();

}  // namespace quillo
