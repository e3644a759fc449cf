/*
 * Turns the state of the save store into short sentences for the player and delivers them.
 * WatchStore reports how the store opened, at most once, then leaves a listener on the store that
 * words each later change in saving. The wording functions only read the store, while
 * ShowStoreNotice does the output, to the log first and then perhaps to a dialog.
 */
#include "StoreNotices.h"

#include "datacenter/AppUtil.h"
#include "platform/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "timing/DelayCallBack.h"
#include "ui/TipDialog.h"

namespace quillo {
namespace {

// Compares the store's problem text literally, so these strings must stay equal to the store's
// own; any other text gets the last wording.
std::string UntilText(const std::string& problem) {
    if (problem == "the disk is full") return "space is free on the disk";
    if (problem == "the data folder cannot be written") return "the data folder can be written";
    return "the disk takes writes again";
}

// Short enough for the three lines of a tip; the store's log lines carry the paths and causes.
std::string NotSavedText(const platform::PrefsStore& store) {
    return "Progress will not be saved until " + UntilText(store.problem()) + ".";
}

}  // namespace

std::optional<std::string> StoreOpeningNotice(const platform::PrefsStore& store) {
    using platform::PrefsOpenResult;
    switch (store.openResult()) {
        case PrefsOpenResult::Recovered:
            return "Saved progress was damaged and set aside; the game starts fresh.";
        case PrefsOpenResult::Unwritable:
            return NotSavedText(store);
        case PrefsOpenResult::InMemory:
            // Without a path there is no file the player could expect progress in, so nothing is
            // said.
            if (store.path().empty()) return std::nullopt;
            return "Saved progress cannot be used now; this run will not be saved.";
        case PrefsOpenResult::Opened:
        case PrefsOpenResult::Created:
            break;
    }
    return std::nullopt;
}

std::string StoreSavingNotice(const platform::PrefsStore& store, bool saving) {
    return saving ? "Progress is saved again." : NotSavedText(store);
}
void ShowStoreNotice(const std::string& text, bool tip) {
    platform::Log::Warning(text);
    if (!tip) return;
    if (TipDialog* dialog = TipDialog::Create(true)) dialog->Show(text);
}

void WatchStore(platform::PrefsStore& store, bool tips) {
    if (auto notice = StoreOpeningNotice(store)) ShowStoreNotice(*notice, tips);
    store.SetSavingListener([&store, tips](bool saving) {
        // Told on the next frame: the change may come in the middle of a victory's bookkeeping.
        const std::string text = StoreSavingNotice(store, saving);
        // The text is worded before the delay and copied in, so it names the problem at the moment
        // of the change.
        AppUtil::DelayCallBack().Add(0.0, [text, tips] { ShowStoreNotice(text, tips); });
    });
}

}  // namespace quillo
