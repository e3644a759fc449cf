#pragma once
// A game context on a manual clock whose preference store lives in a fresh data folder; Restart() ends
// the context and starts a new one on the same folder, as a new run of the game would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "datacenter/DataManager.h"
#include "datacenter/PlayerPrefsOperator.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "util/GameContext.h"

namespace quillo::test {

inline std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& dataDir,
                                                      const std::string& assetsDir) {
    platform::RuntimeOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.appVersion = "1.0.0";
    return platform::Runtime::CreateHeadless(options);
}

class StoreFixture : public testing::Test {
protected:
    StoreFixture() { Start(); }

    void Start() { _context.emplace(MakeRuntime(data.path(), assets.path())); }
    void Stop() { _context.reset(); }
    void Restart() {
        Stop();
        Start();
    }

    platform::Runtime& runtime() { return _context->Runtime(); }
    std::string StorePath() const { return platform::PrefsStore::PathIn(data.path()); }
    platform::PrefsStore& store() { return PlayerPrefsOperator::Store(); }
    const platform::PrefValue* Stored(const std::string& key) { return store().Find(key); }

    TempDir data;
    TempDir assets;

private:
    std::optional<GameContext> _context;
};

}  // namespace quillo::test
