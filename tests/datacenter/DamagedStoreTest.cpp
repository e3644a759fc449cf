// A damaged store file: the game starts from defaults, the file is kept aside, and play goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ProgressRecord.h"
#include "StoreFixture.h"
#include "support/LogCapture.h"

namespace quillo::test {
namespace {

namespace stdfs = std::filesystem;

// A file that cannot be opened gives an empty string here, not an error. Binary mode keeps the
// bytes exact, which the comparison of the damaged file with its kept copy relies on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class DamagedStoreTest : public StoreFixture {
protected:
    // Lists the files whose name starts with the store's file name plus ".damaged-". Names ending
    // in "-wal" are skipped, so a log kept next to a set-aside database does not count as a second
    // one. The length test comes first because size() - 4 would wrap around for a shorter name.
    std::vector<std::string> SetAsideFiles() {
        std::vector<std::string> found;
        for (const auto& entry : stdfs::directory_iterator(data.path())) {
            const std::string name = entry.path().filename().string();
            const bool log = name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0;
            if (name.rfind(std::string(platform::PrefsStore::kFileName) + ".damaged-", 0) == 0 && !log) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }
};

// One way to ruin the store; apply works on the store's path while the fixture is stopped.
struct Damage {
    const char* label;
    std::function<void(const std::string& path)> apply;
};

TEST_F(DamagedStoreTest, TheGameStartsFromDefaultsAndKeepsTheDamagedFile) {
    const std::vector<Damage> damages = {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same 65536 bytes in each run, so a failure can be
             // repeated.
             std::mt19937 random(7);
             std::string bytes(65536, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             WriteFile(path, bytes);
         }},
        {"truncated",
         [](const std::string& path) {
             {
                 // The store lives only in this inner block, so it is closed before the file is
                 // measured and cut.
                 auto full = platform::PrefsStore::Open(path);
                 // The values alone come to 400 * 100 = 40000 bytes, so cutting the file to 6000
                 // bytes is bound to lose most of them.
                 for (int i = 0; i < 400; ++i)
                     full->SetString("Progress.k" + std::to_string(i), std::string(100, 'x'));
                 full->SetInt("Progress.maxLv", 30);
             }
             ASSERT_GT(stdfs::file_size(path), 20000u);
             stdfs::resize_file(path, 6000);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        Stop();
        // Clearing the folder also removes what the previous case set aside; otherwise the count
        // of one below would fail for the second case.
        for (const auto& entry : stdfs::directory_iterator(data.path()))
            stdfs::remove_all(entry.path());
        damage.apply(StorePath());
        // The bytes must be read before Start(), because opening the store moves the damaged file
        // away.
        const std::string damaged = ReadFile(StorePath());
        Start();

        {
            LogCapture logged;  // this run's log, which goes with the run
            Progress& p = DataManager::I().Create<Progress>();
            DataManager::I().LoadData();
            // The truncated file held level 30, so reading 1 shows that the record uses its
            // default and not a salvaged value.
            EXPECT_EQ(p.MaxLv(), 1);
            EXPECT_TRUE(p.BMusic());
            EXPECT_EQ(store().openResult(), platform::PrefsOpenResult::Recovered);
            const std::vector<std::string> aside = SetAsideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(store().setAsidePath(), aside[0]);
            EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the set-aside file differs from the damaged one";
            // One error entry that contains the set-aside path is enough; other log entries do not
            // matter.
            bool reported = false;
            for (const auto& e : logged.entries)
                reported |= e.type == platform::LogType::Error && e.text.find(aside[0]) != std::string::npos;
            EXPECT_TRUE(reported);
            p.SetMaxLv(4);
        }
        Restart();
        Progress& again = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
        EXPECT_EQ(again.MaxLv(), 4);
        // The second start finds the healthy replacement: it opens normally, holds the level 4
        // written after the recovery, and sets nothing else aside.
        EXPECT_EQ(store().openResult(), platform::PrefsOpenResult::Opened);
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

TEST_F(DamagedStoreTest, AFolderThatCannotHoldTheStoreLeavesTheGamePlayableInMemory) {
    Stop();
    // A plain file takes the place of the data folder, so no store file can be created beneath
    // that path.
    WriteFile(data / "blocked", "a file where the folder should be");
    {
        platform::RuntimeOptions options;
        options.dataDir = data / "blocked";
        options.assetsDir = assets.path();
        GameContext context(platform::Runtime::CreateHeadless(options));
        LogCapture logged;
        Progress& p = DataManager::I().Create<Progress>();
        DataManager::I().LoadData();
        p.SetMaxLv(3);
        EXPECT_EQ(p.MaxLv(), 3);
        EXPECT_TRUE(PlayerPrefsOperator::Store().inMemory());
        // The operator reads the value back too, so the setter went through the in-memory store
        // and did not only change the record.
        EXPECT_EQ(PlayerPrefsOperator::Get<int32_t>("Progress.maxLv"), 3);
        EXPECT_FALSE(logged.entries.empty());
    }
    EXPECT_EQ(ReadFile(data / "blocked"), "a file where the folder should be");
    Start();
}

}  // namespace
}  // namespace quillo::test
