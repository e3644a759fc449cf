// The preference store file: values by kind, durability across reopening, damage and locks.

#include "platform/prefs/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

namespace stdfs = std::filesystem;
using test::LogCapture;
using test::TempDir;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

using quillo::test::ReadFile;
using quillo::test::WriteFile;

// Runs SQL on the file through a connection of its own, as another program would.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper alone: a failed open is recorded as a failure, but the
    // calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs the statements of a semicolon-separated string in turn and stops at the
    // first that fails. The message it allocates must go back through sqlite3_free, which accepts
    // null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Gives the first column of the first row as text, or an empty string when the query can't be
// prepared or yields no row. Numbers are converted by SQLite, so a stored integer 1 comes back as
// "1".
std::string QueryOne(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied into the result before
        // sqlite3_finalize releases it.
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

class PrefsStoreTest : public testing::Test {
protected:
    TempDir dir;
    // Declared after dir because members are initialized in declaration order and this one reads
    // dir.
    std::string path = PrefsStore::PathIn(dir.path());
    // Finds the set-aside copies by the ".damaged-" in their names. A "-wal" companion is left
    // out, so one recovered store counts as one file even when its log moved along with it.
    std::vector<std::string> SetAsideFiles() {
        std::vector<std::string> found;
        for (const auto& entry : stdfs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }
};

TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveReopening) {
    // Values at the edges of their kinds: the smallest int32, spelled as a subtraction because
    // 2147483648 doesn't fit an int, a float below the normal range, and a string built with an
    // explicit length so that it continues past its zero byte.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int", PrefValue(int32_t{42})},
        {"int minimum", PrefValue(int32_t{-2147483647 - 1})},
        {"float", PrefValue(0.1f)},
        {"float tiny", PrefValue(1e-40f)},
        {"text", PrefValue(std::string("héllo, 世界"))},
        {"empty text", PrefValue(std::string())},
        {"text with a zero byte", PrefValue(std::string("a\0b", 3))},
        {"key.with.dots", PrefValue(int32_t{1})},
    };
    {
        // The inner scope closes this store, so the checks below read what reached the file and
        // not what the first object held in memory.
        auto store = PrefsStore::Open(path);
        EXPECT_EQ(store->openResult(), PrefsOpenResult::Created);
        for (const auto& [key, value] : values)
            EXPECT_TRUE(store->Set(key, value));
    }
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->openResult(), PrefsOpenResult::Opened);
    // Comparing the counts first also catches extra entries, which the lookups by key below would
    // not notice.
    ASSERT_EQ(store->Entries().size(), values.size());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        ASSERT_NE(store->Find(key), nullptr);
        EXPECT_EQ(*store->Find(key), value);
    }
}

TEST_F(PrefsStoreTest, ReadsOfAnotherKindGiveTheDefault) {
    auto store = PrefsStore::Open(path);
    store->SetInt("i", 3);
    store->SetFloat("f", 1.5f);
    store->SetString("t", "x");
    EXPECT_EQ(store->GetInt("i"), 3);
    // Nothing is converted between kinds: the stored 1.5 is not cut to 1, the default comes back.
    // The defaults of -1 differ from the stored values, so a conversion would show.
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetInt("t", -1), -1);
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetString("t"), "x");
    EXPECT_EQ(store->GetInt("absent", 7), 7);
}

TEST_F(PrefsStoreTest, AKeyChangesKindWhenRewritten) {
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("k", 1);
        store->SetString("k", "now text");
    }
    // Reopening shows that the text replaced the integer in the file too, and not just in the
    // first store's memory.
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(*store->Find("k"), PrefValue(std::string("now text")));
}

TEST_F(PrefsStoreTest, DeletionsArePersistent) {
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        EXPECT_TRUE(store->DeleteKey("b"));
        // Deleting a key that isn't there counts as success, since the state asked for already
        // holds.
        EXPECT_TRUE(store->DeleteKey("never there"));
    }
    {
        auto store = PrefsStore::Open(path);
        EXPECT_THAT(store->Entries(),
                    ElementsAre(Pair("a", PrefValue(int32_t{1})), Pair("c", PrefValue(int32_t{3}))));
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_TRUE(store->Entries().empty());
    }
    // The temporary store is closed at the end of the statement. A third opening is needed because
    // the emptiness seen above could come from memory alone.
    EXPECT_TRUE(PrefsStore::Open(path)->Entries().empty());
}

TEST_F(PrefsStoreTest, AnEmptyKeyIsRefused) {
    auto store = PrefsStore::Open(path);
    EXPECT_FALSE(store->SetInt("", 1));
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefsStoreTest, TheFileIsInWalModeAndFlushCheckpointsIt) {
    // This store stays open for the whole test. Closing the last connection would fold the log
    // into the file and remove it, and the sizes checked below would mean nothing.
    auto store = PrefsStore::Open(path);
    store->SetInt("a", 1);
    EXPECT_EQ(QueryOne(path, "PRAGMA journal_mode"), "wal");
    EXPECT_GT(stdfs::file_size(path + "-wal"), 0u);
    // Another connection sees the committed write before any flush.
    EXPECT_EQ(QueryOne(path, "SELECT value FROM prefs WHERE key = 'a'"), "1");
    EXPECT_TRUE(store->Flush());
    // Zero length means that the log was truncated as well as copied: a checkpoint that merely
    // copies the pages leaves the log file at its old size.
    EXPECT_EQ(stdfs::file_size(path + "-wal"), 0u);
    EXPECT_EQ(store->stats().flushes, 1);
    // One SetInt gives one write, so the work of creating the store isn't counted.
    EXPECT_EQ(store->stats().writes, 1);
}

TEST_F(PrefsStoreTest, TheFoldersOfTheStoreAreCreated) {
    // None of the folders a, b and c exists yet. SQLite creates a missing file but not its
    // folders, so Open has to make them first.
    const std::string nested = PrefsStore::PathIn(dir / "a/b/c");
    auto store = PrefsStore::Open(nested);
    EXPECT_EQ(store->openResult(), PrefsOpenResult::Created);
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_TRUE(stdfs::exists(nested));
}

// An empty file is what a first start leaves when it ends before its first write: nothing is lost,
// but the player's log says what was found.
TEST_F(PrefsStoreTest, AnEmptyFileBecomesANewStoreAndIsReported) {
    WriteFile(path, "");
    LogCapture logged;
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->openResult(), PrefsOpenResult::Created);
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_TRUE(SetAsideFiles().empty());
    // Exactly one entry: the SetInt after the opening adds no message of its own.
    ASSERT_EQ(logged.entries.size(), 1u);
    EXPECT_THAT(logged.entries[0].text, HasSubstr("empty file"));
}

// One row of the damage table. apply is given a path in an emptied folder and leaves the file to
// be opened there.
struct Damage {
    const char* label;
    std::function<void(const std::string& path)> apply;
    const char* reason;  // part of the logged explanation
};

TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The rows go from files that are no SQLite database at all, through real stores damaged
    // afterwards, to sound databases that lack either our marker or our table.
    const std::vector<Damage> damages = {
        {"one byte", [](const std::string& p) { WriteFile(p, "S"); }, "not a database: 1 byte"},
        {"random bytes", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a')); },
         "not a database"},
        {"a text file", [](const std::string& p) { WriteFile(p, "{\"User.maxLv\": 3}\n"); },
         "not a database"},
        {"truncated",
         [](const std::string& p) {
             {
                 // The scope closes the store before the file is cut, which moves the logged pages
                 // into the main file. 300 values of 200 bytes make 60,000 bytes, far more than
                 // what remains after the cut.
                 auto full = PrefsStore::Open(p);
                 for (int i = 0; i < 300; ++i)
                     full->SetString("k" + std::to_string(i), std::string(200, 'v'));
             }
             // With 4096-byte pages, 5000 bytes leave one whole page and 904 bytes of the second,
             // while the header still describes the longer file.
             stdfs::resize_file(p, 5000);
         },
         ""},
        {"a page overwritten",
         [](const std::string& p) {
             {
                 auto full = PrefsStore::Open(p);
                 for (int i = 0; i < 300; ++i)
                     full->SetString("k" + std::to_string(i), std::string(200, 'v'));
             }
             // Opening for both input and output keeps the existing content; output alone would
             // empty the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 8200 is 8 bytes into the third 4096-byte page. The first page and its header
             // stay intact, so a look at the header alone would not reveal this damage.
             f.seekp(4096 * 2 + 8);
             f << std::string(64, '\xff');
         },
         ""},
        {"another program's database", [](const std::string& p) { Sql(p, "CREATE TABLE scores(a, b)"); },
         "another kind of database"},
        {"our marker without our table",
         [](const std::string& p) { Sql(p, "PRAGMA application_id=1364543820; CREATE TABLE other(x)"); },
         "unusable"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        // The cases share one folder. A copy set aside by the previous case would break the count
        // of exactly one below.
        for (const auto& entry : stdfs::directory_iterator(dir.path()))
            stdfs::remove_all(entry.path());
        damage.apply(path);
        // Taken before Open, which moves this file away and puts a new one in its place.
        const std::string damaged = ReadFile(path);

        // Capturing starts after apply, which may itself open a store, so the single entry
        // expected below belongs to the recovery.
        LogCapture logged;
        auto store = PrefsStore::Open(path);
        EXPECT_EQ(store->openResult(), PrefsOpenResult::Recovered);
        EXPECT_TRUE(store->Entries().empty());
        const auto aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store->setAsidePath(), aside[0]);
        // MatchesRegex has to match the whole path, so the name must end right after the 8 and 6
        // digits.
        EXPECT_THAT(aside[0], testing::MatchesRegex(".*/prefs\\.sqlite3\\.damaged-[0-9]{8}-[0-9]{6}"));
        // With the comparison inside EXPECT_TRUE, a failure prints the short message and not
        // kilobytes of binary data.
        EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the set-aside file differs from the damaged one";
        ASSERT_EQ(logged.entries.size(), 1u);
        EXPECT_EQ(logged.entries[0].type, LogType::Error);
        EXPECT_THAT(logged.entries[0].text, HasSubstr(aside[0]));
        EXPECT_THAT(logged.entries[0].text, HasSubstr(damage.reason));

        EXPECT_TRUE(store->SetInt("fresh", 1));
        // Closing and reopening shows that the recovered store writes to a real file and isn't
        // running in memory.
        store.reset();
        EXPECT_EQ(PrefsStore::Open(path)->GetInt("fresh"), 1);
    }
}

TEST_F(PrefsStoreTest, SetAsideNamesNeverOverwriteAnEarlierOne) {
    for (int i = 0; i < 3; ++i) {
        // The contents differ by round, and WriteFile replaces the fresh store that the previous
        // recovery left at this path.
        WriteFile(path, "damaged " + std::to_string(i) + std::string(600, '!'));
        EXPECT_EQ(PrefsStore::Open(path)->openResult(), PrefsOpenResult::Recovered);
    }
    std::set<std::string> distinct;
    for (const std::string& f : SetAsideFiles())
        distinct.insert(ReadFile(f));
    // Contents are counted, not names: had one recovery overwritten an earlier copy, at most two
    // distinct contents would remain. The rounds follow each other quickly, so a name made from
    // the time alone could repeat.
    EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(PrefsStoreTest, TheLogOfADamagedFileGoesAsideWithIt) {
    WriteFile(path, std::string(5000, '\x5a'));
    WriteFile(path + "-wal", "log bytes");
    auto store = PrefsStore::Open(path);
    ASSERT_EQ(store->openResult(), PrefsOpenResult::Recovered);
    // SQLite looks for a log under the database's name plus "-wal", so the moved pair still
    // belongs together. Left behind, the old log would lie where the new store's log goes.
    EXPECT_EQ(ReadFile(store->setAsidePath() + "-wal"), "log bytes");
}

TEST_F(PrefsStoreTest, UnusableEntriesReadAsAbsentAndTheRestLoads) {
    PrefsStore::Open(path)->SetInt("good", 5);
    // Written past the store's own checks: a blob is none of the kinds it keeps, and 5000000000
    // exceeds the int32 maximum of 2147483647. Cut to 32 bits it would read as 705032704, hence
    // absent and not truncated.
    Sql(path,
        "INSERT INTO prefs VALUES('blob', x'0102');"
        "INSERT INTO prefs VALUES('wide', 5000000000)");
    LogCapture logged;
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->openResult(), PrefsOpenResult::Opened);
    EXPECT_THAT(store->Entries(), ElementsAre(Pair("good", PrefValue(int32_t{5}))));
    // One message for each of the two unusable rows; the good row causes none.
    EXPECT_EQ(logged.entries.size(), 2u);
    EXPECT_TRUE(store->SetInt("wide", 1));  // and the key can be written again
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("wide"), 1);
}

TEST_F(PrefsStoreTest, AFileLockedByAnotherProgramIsLeftAloneAndTheStoreRunsInMemory) {
    PrefsStore::Open(path)->SetInt("a", 1);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode shuts
    // out readers too, so the store can't even load its entries.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture logged;
        PrefsStoreOptions options;
        // A short wait for the lock keeps the test quick, as the holder won't let go while Open is
        // trying.
        options.busyTimeoutMs = 50;
        auto store = PrefsStore::Open(path, options);
        EXPECT_EQ(store->openResult(), PrefsOpenResult::InMemory);
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(store->SetInt("b", 2));
        EXPECT_EQ(store->GetInt("b"), 2);
        EXPECT_FALSE(logged.entries.empty());
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode COMMIT doesn't give up the file lock; closing the connection does,
    // and the last opening below depends on it.
    sqlite3_close(holder);
    // A locked file is not a damaged one: moving it would take it away from the program that is
    // using it.
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, AFolderThatIsAFileGivesAStoreInMemory) {
    WriteFile(dir / "file", "x");
    LogCapture logged;
    // The store's folder would have to be a path that is already a regular file, so it can't be
    // created.
    auto store = PrefsStore::Open(PrefsStore::PathIn(dir / "file"));
    EXPECT_EQ(store->openResult(), PrefsOpenResult::InMemory);
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(store->GetInt("a"), 1);
    // Flush succeeds in memory, and the single log entry below shows that neither it nor the write
    // complains again.
    EXPECT_TRUE(store->Flush());
    ASSERT_EQ(logged.entries.size(), 1u);
    EXPECT_EQ(logged.entries[0].type, LogType::Error);
}

TEST_F(PrefsStoreTest, ReadOnlyOpeningSeesCommittedWritesAndChangesNothing) {
    // The writer stays open, so its commits may still be in the log alone; the reader has to take
    // the log into account.
    auto writer = PrefsStore::Open(path);
    writer->SetInt("a", 1);
    writer->SetString("b", "two");

    std::string error;
    auto reader = PrefsStore::OpenReadOnly(path, &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_TRUE(reader->readOnly());
    EXPECT_THAT(reader->Entries(),
                ElementsAre(Pair("a", PrefValue(int32_t{1})), Pair("b", PrefValue(std::string("two")))));
    EXPECT_FALSE(reader->SetInt("c", 3));
    EXPECT_FALSE(reader->DeleteAll());
    // The reader goes first, which leaves the writer as the last connection, the one that folds
    // the log into the file.
    reader.reset();
    writer.reset();
    // Two entries: neither the refused SetInt nor the refused DeleteAll reached the file.
    EXPECT_THAT(PrefsStore::Open(path)->Entries().size(), 2u);
}

TEST_F(PrefsStoreTest, ReadOnlyOpeningOfAClosedStore) {
    PrefsStore::Open(path)->SetInt("a", 1);  // closed: the log is folded into the file
    std::string error;
    // With no connection left there is no log beside the file, though its header still says WAL
    // mode. Reading must work without the companion files a live writer provides.
    auto reader = PrefsStore::OpenReadOnly(path, &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, ReadOnlyOpeningRefusesMissingAndDamagedFilesWithoutTouchingThem) {
    std::string error;
    EXPECT_EQ(PrefsStore::OpenReadOnly(path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("no preference store"));
    // A plain SQLite open would create the missing file; a read-only opening must not.
    EXPECT_FALSE(stdfs::exists(path));

    WriteFile(path, std::string(3000, 'z'));
    EXPECT_EQ(PrefsStore::OpenReadOnly(path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("damaged"));
    // Unlike Open, which would set this file aside and start a new one, the read-only opening
    // reports the damage and leaves the bytes in place.
    EXPECT_EQ(ReadFile(path), std::string(3000, 'z'));
    EXPECT_TRUE(SetAsideFiles().empty());
}

}  // namespace
}  // namespace quillo::platform
