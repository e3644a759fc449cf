#include "StoreNotices.h"

#include <filesystem>

#include "datacenter/AppUtil.h"
#include "platform/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "timing/DelayCallBack.h"
#include "ui/TipDialog.h"

namespace quillo {
namespace {

std::string UntilText(const std::string& problem) {
    return problem == "the disk is full" ? "space is free on the disk" : "the data folder can be written";
}

}  // namespace

std::optional<std::string> StoreOpeningNotice(const platform::PrefsStore& store) {
    using platform::PrefsOpenResult;
    switch (store.openResult()) {
        case PrefsOpenResult::Recovered:
            return "Your saved progress was damaged and could not be read. It was kept as " +
                   std::filesystem::path(store.setAsidePath()).filename().string() +
                   " in the data folder, and the game starts fresh.";
        case PrefsOpenResult::Unwritable:
            return "Progress will not be saved until " + UntilText(store.problem()) + " (" + store.problem() +
                   "). You can play on; the game keeps trying to save.";
        case PrefsOpenResult::InMemory:
            if (store.path().empty()) return std::nullopt;
            return "Your saved progress cannot be used right now, and progress made in this run will not "
                   "be saved.";
        case PrefsOpenResult::Opened:
        case PrefsOpenResult::Created:
            break;
    }
    return std::nullopt;
}

std::string StoreSavingNotice(const platform::PrefsStore& store, bool saving) {
    if (saving) return "Progress is saved again.";
    return "Progress will not be saved until " + UntilText(store.problem()) + " (" + store.problem() +
           "). You can play on; the game keeps trying to save.";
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
        AppUtil::DelayCallBack().Add(0.0, [text, tips] { ShowStoreNotice(text, tips); });
    });
}

}  // namespace quillo
