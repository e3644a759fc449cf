#pragma once
// What the player is told about the save store: a file that was damaged and set aside, progress that
// cannot be saved for now (and that it is saved again), and a second game on the same data folder.

#include <optional>
#include <string>

namespace quillo {

namespace platform {
class PrefsStore;
}

// The words a second game on the same data folder shows before it exits.
inline constexpr const char* kAlreadyRunningText = "Quillo is already running with this data folder";

// The notice for how the store came up, or nothing when it came up as it should.
std::optional<std::string> StoreOpeningNotice(const platform::PrefsStore& store);
// The notice when writes start failing (saving false) or reach the file again (saving true).
std::string StoreSavingNotice(const platform::PrefsStore& store, bool saving);

// Writes text to the log and, with tip, shows it in a tip with one button.
void ShowStoreNotice(const std::string& text, bool tip);

// Tells the player of the store's state now and whenever saving stops or starts again; without tips
// (a scripted run, whose clicks a tip would catch) in the log only.
void WatchStore(platform::PrefsStore& store, bool tips);

}  // namespace quillo
