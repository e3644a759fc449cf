#pragma once
// Where the UI reaches services that live in other modules: the sound a button plays and the localised
// texts of the dialogs. Each is a replaceable function kept in the game context; the audio and language
// managers install theirs at start-up. Until then a sound plays nothing and a text key reads as itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class UIAudio {
public:
    using Player = std::function<void(std::string_view key)>;

    // Replaces the sound player (an empty function: silence).
    static void SetPlayer(Player player);
    static void PlaySound(std::string_view key);
};

class UILanguage {
public:
    using Lookup = std::function<std::string(std::string_view key, const std::vector<std::string>& params)>;

    // Replaces the text lookup (an empty function: the key itself).
    static void SetLookup(Lookup lookup);
    // The text of a localisation key with its parameters.
    static std::string Get(std::string_view key, const std::vector<std::string>& params = {});
};

}  // namespace quillo
