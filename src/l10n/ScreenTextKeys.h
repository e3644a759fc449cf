#pragma once
// The text keys the screens, dialogs and notifications look up. Every language table must have each
// of them (quillo-level check says which one lacks what).

#include <array>
#include <string_view>

namespace quillo {

inline constexpr std::array<std::string_view, 70> kScreenTextKeys = {
    // Loading screen: the progress text gets "{0}%" filled in.
    "Loading_Progress",
    // Main screen: home panel, chapter list, settings.
    "Main_Play",
    "Main_Level",
    "Main_Endless",
    "Main_HardLevel",
    "Main_StarLocked",
    "Language85",
    "Language86",
    "Main_Home",
    "Main_Chapters",
    "Main_Settings",
    "Main_Shared",
    "Shared_Title",
    "Shared_Empty",
    "Settings_Title",
    "Settings_Music",
    "Settings_Sound",
    "Settings_Vibration",
    "Settings_ColourMarks",
    "Settings_Language",
    "Settings_Terms",
    "Settings_Privacy",
    "Settings_Version",
    "Settings_ClearAccount",
    "Settings_Quit",
    "Language32",
    // Common dialogs.
    "Tip_Title",
    "Common_OK",
    "Common_Yes",
    "Common_No",
    "Common_Close",
    "Tip1",
    "Tip_LevelNotLoaded",
    "Waiting",
    // Game screen and its tool buttons.
    "Game_Level",
    "Game_Start",
    "Game_Restart",
    "Game_Pause",
    "Game_TracksLeft",
    "Tool_Lay",
    "Tool_Remove",
    "Tool_Switch",
    "Tool_ExtraTrack",
    // Tutorial guidance.
    "Guide_Drag",
    "Guide_Start",
    "Guide_Switch",
    "Guide_Remove",
    "Guide_Order",
    // Victory and pause.
    "Victory_Title",
    "Victory_Next",
    "Victory_Home",
    "Victory_Replay",
    "Victory_Claim",
    "Victory_Multiply",
    "Victory_HardLevel",
    "Pause_Title",
    "Pause_Continue",
    "Pause_Restart",
    "Pause_Home",
    // The star explanation.
    "Star_Box_Title",
    "Star_Box_Content",
    // Bag, props and energy.
    "Energy_NotEnough_Title",
    "Energy_NotEnough_Content",
    "Energy_Full",
    "Energy_NextIn",
    "Energy_WatchAd",
    "Prop_Buy_Title",
    "Prop_Buy_Content",
    "Gold_NotEnough",
    // Notifications.
    "Notify_EnergyFull",
};

}  // namespace quillo
