// quillo-data, run as a program on real store files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CrashedWrite.h"
#include "platform/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

using testing::HasSubstr;
using Json = nlohmann::json;

// A status of -1 means the command didn't exit by itself, for example because a signal ended it.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

using quillo::test::ReadFile;

class DataToolTest : public testing::Test {
protected:
    // Runs the tool with args (already quoted for the shell) and env assignments before it.
    Result Run(const std::string& args, const std::string& env = "") {
        // Kept apart from the data folder, so that captured output doesn't count among the files a
        // test finds there. Paths are put in single quotes for the shell and must not contain one
        // themselves.
        const std::string out = scratch / "out", err = scratch / "err";
        const std::string command =
            env + " '" + std::string(QUILLO_DATA_TOOL) + "' " + args + " >'" + out + "' 2>'" + err + "'";
        // system() returns a wait status, not the exit code, so it has to be unpacked before tests
        // compare it with 0, 1 or 2.
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // Read at once, because the next Run overwrites both files.
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }
    std::string DirArg() const { return "--data-dir '" + data.path() + "'"; }
    std::string StorePath() const { return PrefsStore::PathIn(data.path()); }

    test::TempDir data;
    test::TempDir scratch;
};

TEST_F(DataToolTest, DumpPrintsEveryKeyWithItsKindAndValue) {
    // The store stays open until the test ends, so each value has to be committed by its setter
    // for another process to see it.
    auto store = PrefsStore::Open(StorePath());
    store->SetInt("User.maxLv", 12);
    store->SetFloat("Track.adsRevenue", 0.1f);
    store->SetString("User.levelStars", R"({"1":3})");
    store->SetString("LanguageIdentify", "中文");
    // The game is still running: dump reads what it committed.
    const Result r = Run("dump " + DirArg());
    ASSERT_EQ(r.status, 0) << r.err;
    // Comparing parsed JSON ignores key order and spacing. The float has to be printed as 0.1:
    // widened to double, 0.1f would be 0.10000000149 and not equal. Text that happens to be JSON
    // stays a string with escaped quotes.
    EXPECT_EQ(Json::parse(r.out), Json::parse(R"({
        "LanguageIdentify": {"kind": "text", "value": "中文"},
        "Track.adsRevenue": {"kind": "float", "value": 0.1},
        "User.levelStars": {"kind": "text", "value": "{\"1\":3}"},
        "User.maxLv": {"kind": "int", "value": 12}
    })"));
}

TEST_F(DataToolTest, DumpOfAnEmptyStoreIsAnEmptyObject) {
    // The returned store is dropped at the end of the statement, which leaves just its file. The
    // folder option comes before the command here and after it in other tests; both orders have to
    // work.
    PrefsStore::Open(StorePath());
    const Result r = Run(DirArg() + " dump");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out), Json::object());
}

// Files the game takes as a new store are healthy and empty to the tool as well.
TEST_F(DataToolTest, DumpOfAnEmptyFileOrAnEmptyDatabaseIsAnEmptyObject) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> files = {
        {"an empty file", [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
        {"a database without tables",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // SQLite writes nothing to a new file until something changes it. Merely opening it
             // would repeat the empty file case; these statements give it a header but no tables.
             sqlite3_exec(db, "PRAGMA user_version=0; VACUUM", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [label, make] : files) {
        SCOPED_TRACE(label);
        // Clears the file of the previous case. In the first round there is none, which remove()
        // doesn't treat as an error.
        std::filesystem::remove(StorePath());
        make(StorePath());
        const Result r = Run("dump " + DirArg());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Json::parse(r.out), Json::object());
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

// What the game will find after rolling the interrupted write back, with the files left as they are.
TEST_F(DataToolTest, DumpOfAStoreWithAnInterruptedWriteShowsWhatTheRollbackLeaves) {
    const std::string before = scratch / "before.sqlite3";
    {
        // The scope closes the store before the file is opened again below, since a change of
        // journal mode away from WAL needs the only connection.
        auto store = PrefsStore::Open(before);
        store->SetInt("User.maxLv", 4);
    }
    {
        sqlite3* db = nullptr;
        sqlite3_open(before.c_str(), &db);
        // The interrupted write needs a rollback journal, which a database in WAL mode would not
        // create.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The filler rows come to 100 * 3000 = 300000 bytes against a cache of one page, so changes
    // reach the database file before any commit. The UPDATE to 0 is part of the same open
    // transaction, so the dump has to show the old 4.
    CrashInTheMiddleOfAWrite(before, StorePath(),
                             (std::string(kBigWrite) + "UPDATE prefs SET value = 0;").c_str());
    const std::string file = ReadFile(StorePath()), journal = ReadFile(StorePath() + "-journal");
    const Result r = Run("dump " + DirArg());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out), Json::parse(R"({"User.maxLv": {"kind": "int", "value": 4}})"));
    // Opening such a store the usual way would roll the journal back and change both files.
    // EXPECT_TRUE with == keeps a failure from printing the whole binary content.
    EXPECT_TRUE(ReadFile(StorePath()) == file);
    EXPECT_TRUE(ReadFile(StorePath() + "-journal") == journal);
}

TEST_F(DataToolTest, WipeRefusesWhileAGameUsesTheFolderAndReadingStillWorks) {
    PrefsStore::Open(StorePath())->SetInt("User.maxLv", 12);
    // This process plays the game by holding the folder's lock. The lock covers the folder, not
    // the store, so the store can still be opened below.
    const DataFolderLock game = DataFolderLock::Acquire(data.path());
    ASSERT_TRUE(game.held());
    Result r = Run("wipe --yes " + DirArg());
    // Status 1 means a valid command could not be carried out; 2 is for wrong usage.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Quillo is already running with this data folder"));
    EXPECT_EQ(PrefsStore::Open(StorePath())->GetInt("User.maxLv"), 12);
    r = Run("get User.maxLv " + DirArg());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out)["value"], 12);
}

TEST_F(DataToolTest, GetPrintsOneEntry) {
    // The value is 0 so that a stored zero is told apart from a missing key.
    PrefsStore::Open(StorePath())->SetInt("User.bMusic", 0);
    Result r = Run("get User.bMusic " + DirArg());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out), Json::parse(R"({"kind": "int", "value": 0})"));
    r = Run("get User.none " + DirArg());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("no key User.none"));
    // Errors go to stderr only, so a script reading stdout never gets half an answer.
    EXPECT_TRUE(r.out.empty());
}

TEST_F(DataToolTest, ReadingCommandsLeaveAMissingOrDamagedStoreAlone) {
    Result r = Run("dump " + DirArg());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("no preference store"));
    // SQLite creates a missing file by default, so a reading command has to avoid that.
    EXPECT_FALSE(std::filesystem::exists(StorePath()));

    { std::ofstream(StorePath(), std::ios::binary) << std::string(4096, '\x7f'); }
    for (const char* command : {"dump", "get User.maxLv"}) {
        SCOPED_TRACE(command);
        r = Run(std::string(command) + " " + DirArg());
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("damaged"));
        EXPECT_TRUE(r.out.empty());
    }
    // The damaged file has to stay byte for byte as it was, neither repaired nor replaced.
    EXPECT_EQ(ReadFile(StorePath()), std::string(4096, '\x7f'));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        files += entry.is_regular_file();
    // Only the store itself may remain: no journal, copy or other side file next to it.
    EXPECT_EQ(files, 1u);
}

TEST_F(DataToolTest, WipeNeedsConfirmation) {
    PrefsStore::Open(StorePath())->SetInt("User.maxLv", 12);
    Result r = Run("wipe " + DirArg());
    // A missing --yes counts as wrong usage, hence 2, and the value has to survive.
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("--yes"));
    EXPECT_EQ(PrefsStore::Open(StorePath())->GetInt("User.maxLv"), 12);

    r = Run("wipe --yes " + DirArg());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("wiped 1 key"));
    EXPECT_TRUE(PrefsStore::Open(StorePath())->Entries().empty());
}

TEST_F(DataToolTest, TheDefaultFolderIsTheGames) {
    const std::string home = data / "xdg";
    PrefsStore::Open(PrefsStore::PathIn(home + "/quillo"))->SetInt("Chest.idLv", 4);
    // With no --data-dir, the tool has to add "quillo" to XDG_DATA_HOME itself to arrive at the
    // store written above.
    const Result r = Run("get Chest.idLv", "XDG_DATA_HOME='" + home + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out)["value"], 4);
}

TEST_F(DataToolTest, HelpAndUsageErrors) {
    Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"dump", "get KEY", "wipe --yes", "--data-dir DIR", "read-only"}) {
        EXPECT_THAT(r.out, HasSubstr(word));
    }
    struct Case {
        const char* args;
        const char* message;
    };
    // No case names a folder, so parsing has to fail before the default one is used, which here
    // would belong to whoever runs the tests. --yes is an option of wipe alone, so dump refuses it
    // as a wrong argument, not as an unknown option.
    for (const Case& c :
         {Case{"", "no command"}, Case{"frobnicate", "unknown command frobnicate"},
          Case{"get", "wrong arguments for get"}, Case{"dump extra", "wrong arguments for dump"},
          Case{"dump --yes", "wrong arguments for dump"}, Case{"--data-dir", "needs a folder"},
          Case{"dump --verbose", "unknown option --verbose"}}) {
        SCOPED_TRACE(c.args);
        r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace quillo::platform
