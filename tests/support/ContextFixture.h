/*
 * Gives each test a headless runtime over two temp folders, with helpers that put files where the
 * game will look for them.
 */
#pragma once
// A game context on a manual clock with its own assets and data folders, torn down after each test.

#include <gtest/gtest.h>

#include <memory>

#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "support/TempDir.h"
#include "util/GameContext.h"

namespace quillo::test {

class ContextFixture : public testing::Test {
protected:
    ContextFixture() : context(MakeRuntime(assets.path(), data.path())) {}

    static std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& assetsDir,
                                                          const std::string& dataDir) {
        platform::RuntimeOptions options;
        options.assetsDir = assetsDir;
        options.dataDir = dataDir;
        options.appVersion = "1.0.0";
        return platform::Runtime::CreateHeadless(options);
    }

    platform::Runtime& runtime() { return context.Runtime(); }
    platform::ManualClock& clock() { return *context.Runtime().manualClock(); }
    void WriteAsset(const std::string& path, const std::string& text) {
        ASSERT_TRUE(platform::fs::WriteText(assets / path, text));
    }
    // The ASSERTs leave only this helper, so the test body runs on after a failed write.
    void WriteLocal(const std::string& file, const std::string& text) {
        const auto path = runtime().resources().PersistentPath(file);
        ASSERT_TRUE(path);
        ASSERT_TRUE(platform::fs::WriteText(*path, text));
    }

    // Both folders are declared before context because its initialiser reads their paths. Members
    // are destroyed in reverse order, so the context goes while its folders are still there.
    TempDir assets;
    TempDir data;
    GameContext context;
};

}  // namespace quillo::test
