#pragma once
// The player's play settings kept beside the records: the run speed (how many fixed steps the game
// takes per drawn frame while the cars run) and whether colour groups show their marks.
//
//     Settings::SetRunSpeed(Settings::NextRunSpeed(Settings::RunSpeed()));   // "Settings.runSpeed"
//
// A stored value the game does not know reads as the default; nothing is written until a setter runs.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

class Settings {
public:
    Settings() = delete;

    static constexpr std::string_view kRunSpeedKey = "Settings.runSpeed";
    static constexpr std::string_view kColourMarksKey = "Settings.colourMarks";
    // Named event raised after the colour-mark setting changed.
    static constexpr std::string_view kColourMarksChanged = "ColourMarksChanged";

    // 1, 2 or 4; 1 when nothing (or something else) is stored.
    static std::int32_t RunSpeed();
    static void SetRunSpeed(std::int32_t speed);
    // The speed after this one on the toggle: 1, 2, 4, then 1 again.
    static std::int32_t NextRunSpeed(std::int32_t speed);
    // "1×", "2×" or "4×".
    static std::string RunSpeedLabel(std::int32_t speed);
    static bool IsRunSpeed(std::int32_t speed) { return speed == 1 || speed == 2 || speed == 4; }

    // On unless the player turned the marks off.
    static bool ColourMarks();
    static void SetColourMarks(bool shown);
};

}  // namespace quillo
