// The store under the faults a player's machine produces: a crash in the middle of a write, header
// damage, a full disk, a read-only folder, two programs creating one store, and kills inside a
// transaction. Each case starts from the failing state and checks that what was reported saved is
// still there on the next start and that the player was told.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CrashedWrite.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace quillo::platform {
namespace {

namespace stdfs = std::filesystem;
using test::FileSizeLimit;
using test::LogCapture;
using test::TempDir;
using testing::HasSubstr;

using quillo::test::ReadFile;
using quillo::test::WriteFile;

// Changes one byte in place. Opening for input and output keeps the rest of the file, and the
// stream's destructor writes the byte out before the caller goes on.
void PatchByte(const std::string& path, std::streamoff at, char value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(value);
}

// Looks for the part in the text of the captured entries, whatever their type or order, so other
// messages in between don't matter.
bool Logged(const LogCapture& log, const std::string& part) {
    for (const auto& e : log.entries)
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

// The wins a player was told were saved, as the store holds them.
void WriteWins(const std::string& path) {
    // The store closes on return, which folds its log into the main file. The cases that patch a
    // byte or compare contents rely on the wins being in that one file.
    auto store = PrefsStore::Open(path);
    store->SetInt("User.maxLv", 4);
    store->SetInt("User.starNumber", 9);
    store->SetString("User.levelStars", R"({"1":3,"2":3,"3":3})");
}

void ExpectWins(const PrefsStore& store) {
    EXPECT_EQ(store.GetInt("User.maxLv"), 4);
    EXPECT_EQ(store.GetInt("User.starNumber"), 9);
    EXPECT_EQ(store.GetString("User.levelStars"), R"({"1":3,"2":3,"3":3})");
}

class StoreFaultTest : public testing::Test {
protected:
    TempDir dir;
    // Databases to be crashed are prepared here, outside dir, so their files don't mix with those
    // the store under test finds or sets aside.
    TempDir scratch;
    std::string path = PrefsStore::PathIn(dir.path());

    // Leaves out the "-wal" and "-journal" companions, so one refused store counts once whichever
    // kind of log it had.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> found;
        for (const auto& e : stdfs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-journal") == std::string::npos)
                found.push_back(e.path().string());
        }
        return found;
    }
};

// One way of spoiling a store. build leaves the file at path, using scratch for preparation, and
// result decides which of the checks in the loop apply.
struct Refusal {
    const char* label;
    std::function<void(const std::string& path, const std::string& scratch)> build;
    PrefsOpenResult result;
    const char* told;  // part of what the log says
    bool winsKept;     // the store opens with the wins (otherwise they are in the set-aside copy)
};

TEST_F(StoreFaultTest, EveryWayAFileIsRefusedIsClassifiedAndTheNextStartIsHealthy) {
    // The patched offsets are fields of the SQLite header: byte 18 is the write version, byte 19
    // the read version, and bytes 44 to 47 hold the schema format with the highest byte first.
    // Writing 9 at offset 47 therefore makes the format 9.
    const std::vector<Refusal> cases = {
        {"a first start killed in its first write (hot journal, no data yet)",
         [](const std::string& p, const std::string& s) {
             // The database doesn't exist before this write, so rolling it back leaves no table
             // and no data. That is why the result is Created and not Opened.
             CrashInTheMiddleOfAWrite(s + "/new.sqlite3", p, kBigWrite);
         },
         PrefsOpenResult::Created, "rolled back", true},
        {"a kill in the middle of a rollback-journal write over saved wins",
         [](const std::string& p, const std::string& s) {
             WriteWins(s + "/old.sqlite3");
             {
                 sqlite3* db = nullptr;
                 sqlite3_open((s + "/old.sqlite3").c_str(), &db);
                 // In WAL mode SQLite keeps no rollback journal. The mode has to change first, or
                 // the crash would leave no hot journal behind.
                 sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
                 sqlite3_close(db);
             }
             // The interrupted write also sets the stored values to 0. Opening the file without
             // rolling back would lose the wins, and ExpectWins would show it.
             CrashInTheMiddleOfAWrite(s + "/old.sqlite3", p,
                                      (std::string(kBigWrite) + "UPDATE prefs SET value = 0;").c_str());
         },
         PrefsOpenResult::Opened, "rolled back", true},
        {"schema format 9",
         [](const std::string& p, const std::string&) { WriteWins(p), PatchByte(p, 47, 9); },
         PrefsOpenResult::Recovered, "unsupported schema format 9", false},
        {"write version 3 (SQLite would open it read-only)",
         [](const std::string& p, const std::string&) { WriteWins(p), PatchByte(p, 18, 3); },
         PrefsOpenResult::Recovered, "write version 3", false},
        {"read version 3",
         [](const std::string& p, const std::string&) { WriteWins(p), PatchByte(p, 19, 3); },
         PrefsOpenResult::Recovered, "read version 3", false},
        {"one byte", [](const std::string& p, const std::string&) { WriteFile(p, "S"); },
         PrefsOpenResult::Recovered, "1 byte", false},
        {"an empty file", [](const std::string& p, const std::string&) { WriteFile(p, ""); },
         PrefsOpenResult::Created, "empty file", true},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.label);
        for (const TempDir* d : {&dir, &scratch})
            for (const auto& e : stdfs::directory_iterator(d->path()))
                stdfs::remove_all(e.path());
        c.build(path, scratch.path());
        // Read before Open, which either moves the file aside or changes it by rolling back.
        const std::string before = ReadFile(path);

        {
            LogCapture logged;
            auto store = PrefsStore::Open(path);
            EXPECT_EQ(store->openResult(), c.result);
            EXPECT_TRUE(Logged(logged, c.told)) << testing::PrintToString(logged.Texts());
            EXPECT_FALSE(store->inMemory());
            // Just the Opened case has wins to find in the store: the Created cases never had any,
            // and after a recovery they are in the copy.
            if (c.result == PrefsOpenResult::Opened) ExpectWins(*store);
            if (c.result == PrefsOpenResult::Recovered) {
                // The wins are kept, byte for byte, in the copy set aside.
                ASSERT_EQ(SetAside().size(), 1u);
                EXPECT_TRUE(ReadFile(SetAside()[0]) == before);
                EXPECT_TRUE(Logged(logged, SetAside()[0]));
            } else {
                // A rollback or an empty file is no damage, so nothing may be set aside for it.
                EXPECT_TRUE(SetAside().empty());
            }
            EXPECT_TRUE(store->SetInt("User.newLv", 7));
        }
        LogCapture quiet;
        auto next = PrefsStore::Open(path);
        // Opened even where the first start said Created or Recovered: by now the file is an
        // ordinary store holding one new value.
        EXPECT_EQ(next->openResult(), PrefsOpenResult::Opened);
        EXPECT_EQ(next->GetInt("User.newLv"), 7);
        // A separate capture, begun after the first one ended, so messages of the first start
        // can't be mistaken for repeated ones.
        EXPECT_TRUE(quiet.entries.empty()) << "the damage is reported once";
    }
}

TEST_F(StoreFaultTest, AFullDiskKeepsTheChangesPendingAndWritesThemWhenThereIsSpace) {
    struct Case {
        const char* label;
        bool fullAtStart;
    };
    for (const Case c :
         {Case{"the disk fills during play", false}, Case{"the disk is full at start", true}}) {
        SCOPED_TRACE(c.label);
        for (const auto& e : stdfs::directory_iterator(dir.path()))
            stdfs::remove_all(e.path());
        WriteWins(path);
        PrefsStoreOptions options;
        // No wait between attempts: the test calls Flush straight after a failed Commit and
        // expects a real attempt each time.
        options.retryIntervalMs = 0;
        {
            LogCapture logged;
            std::unique_ptr<PrefsStore> store;
            // An optional lets the limit begin either before or after Open, depending on the case,
            // and still be lifted further down.
            std::optional<FileSizeLimit> full;
            if (c.fullAtStart) full.emplace(1024);
            store = PrefsStore::Open(path, options);
            if (!c.fullAtStart) full.emplace(1024);
            ExpectWins(*store);  // the intact progress is read, not replaced by defaults

            // A win: three fields in one transaction.
            store->Begin();
            store->SetInt("User.maxLv", 5);
            store->SetInt("User.starNumber", 12);
            store->SetString("User.levelStars", R"({"1":3,"2":3,"3":3,"4":3})");
            // Commit reports the failure but doesn't undo the change: the new values stay readable
            // and wait to be written.
            EXPECT_FALSE(store->Commit());
            EXPECT_FALSE(store->saving());
            EXPECT_EQ(store->problem(), "the disk is full");
            EXPECT_TRUE(Logged(logged, "will not be saved until space is free on the disk"));
            EXPECT_EQ(store->GetInt("User.maxLv"), 5);  // play goes on with the new values
            EXPECT_FALSE(store->Flush());               // still full: still pending

            full->Lift();
            // The fields aren't set again, so this Flush must write what the failed Commit left
            // pending.
            EXPECT_TRUE(store->Flush());
            EXPECT_TRUE(store->saving());
            EXPECT_TRUE(Logged(logged, "saved again"));
        }
        auto next = PrefsStore::Open(path);
        EXPECT_EQ(next->openResult(), PrefsOpenResult::Opened);
        EXPECT_EQ(next->GetInt("User.maxLv"), 5);
        // All three fields are checked after reopening, since a partial write could bring the new
        // level without its stars.
        EXPECT_EQ(next->GetInt("User.starNumber"), 12);
        EXPECT_EQ(next->GetString("User.levelStars"), R"({"1":3,"2":3,"3":3,"4":3})");
    }
}

// Runs body in a child process that has a mount namespace of its own with a tmpfs of sizeBytes over
// folder, so a full disk and a read-only folder are real even for root. The body's text is empty
// when it passed, or says what failed; "skip: ..." when no namespace can be had.
std::string InScratchMount(const std::string& folder, size_t sizeBytes,
                           const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    // The mounts have to be made in a child: a namespace change in the test process itself would
    // stay in force for the tests after it.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Sends the result up the pipe and ends with _exit, which runs no destructors. An ordinary
        // exit path could let the child's copies of the fixture and of the test framework clean up
        // things that belong to the parent.
        auto finish = [&](const std::string& text) {
            if (write(fds[1], text.data(), text.size()) < 0) _exit(2);
            _exit(0);
        };
        // Needs privileges. Without them the child makes a user namespace as well, in which it may
        // mount.
        if (unshare(CLONE_NEWNS) != 0) {
            // Read before unshare: inside the new user namespace the ids show as the overflow id
            // until a map is written.
            const uid_t uid = getuid();
            const gid_t gid = getgid();
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                finish(std::string("skip: ") + std::strerror(errno));
            // An unprivileged process may write gid_map only after setgroups is denied, so this
            // line comes first. Each stream is a temporary that closes at its semicolon, so the
            // writes happen in this order. For user 1000 the uid line reads "0 1000 1": id 0
            // inside is id 1000 outside, for one id.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Propagation is made private before the tmpfs is mounted; otherwise the mount could
        // spread to the parent's namespace. The || keeps that order and skips the second mount if
        // the first call fails.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(sizeBytes)).c_str()) != 0)
            finish(std::string("skip: no tmpfs: ") + std::strerror(errno));
        finish(body());
    }
    // While the parent holds a write end of its own, read would never report the end of the data.
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    // Reading to the end comes before waitpid, so a child with a long text can't block on a full
    // pipe while the parent waits for it.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash inside body is thus told apart from a pass, which also sends no text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally: " + text;
    return text;
}

bool Remount(const std::string& folder, bool readOnly) {
    // Switches the existing mount between read-only and writable without losing its files. The
    // source and type may be null for a remount.
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

// Fills the disk that holds folder; returns the filler's path.
std::string FillDisk(const std::string& folder) {
    const std::string filler = folder + "/filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'f');
    // The flush belongs to the loop: it pushes the block out of the stream's buffer, so a full
    // disk sets the error state that the next condition sees.
    while (out.write(block.data(), block.size()))
        out.flush();
    return filler;
}

// The checks run in the forked child, where a failed EXPECT would be recorded in memory that the
// parent never sees. Returning the condition's text from the body carries it through the pipe
// instead.
#define CHECK_OR_SAY(condition) \
    if (!(condition)) return std::string("failed: ") + #condition

TEST_F(StoreFaultTest, AReadOnlyFolderOrAFullSmallDiskKeepsTheProgressAndTellsThePlayer) {
    struct Case {
        const char* label;
        // Runs inside the mount, so it can make the disk read-only or full without touching the
        // real one.
        std::function<void(const std::string& folder)> before;  // after the wins were saved
        std::function<void(const std::string& folder)> after;   // makes room again
        const char* told;
        bool hadWins;
    };
    const std::vector<Case> cases = {
        {"a read-only folder", [](const std::string& f) { Remount(f, true); },
         [](const std::string& f) { Remount(f, false); }, "until the data folder can be written", true},
        {"a full disk", [](const std::string& f) { FillDisk(f); },
         [](const std::string& f) { stdfs::remove(f + "/filler"); }, "until space is free on the disk", true},
        {"a new store on a full disk", [](const std::string& f) { FillDisk(f); },
         [](const std::string& f) { stdfs::remove(f + "/filler"); }, "until space is free on the disk",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = dir.path();
        // The size is 524,288 bytes, or 128 blocks of 4096. Each call mounts a new, empty tmpfs
        // over the folder, so the cases need no cleaning up between them.
        const std::string result = InScratchMount(folder, 512 * 1024, [&]() -> std::string {
            const std::string store = PrefsStore::PathIn(folder);
            if (c.hadWins) WriteWins(store);
            c.before(folder);
            PrefsStoreOptions options;
            options.retryIntervalMs = 0;
            LogCapture logged;
            {
                auto s = PrefsStore::Open(store, options);
                // Checked before any change is made: the store has to notice at opening that it
                // can't save.
                CHECK_OR_SAY(!s->saving());
                CHECK_OR_SAY(Logged(logged, c.told));
                if (c.hadWins) {
                    CHECK_OR_SAY(s->GetInt("User.maxLv") == 4);
                    CHECK_OR_SAY(s->GetString("User.levelStars") == R"({"1":3,"2":3,"3":3})");
                }
                // The star number is deliberately absent from this transaction; the check after
                // reopening expects the earlier 9 to be untouched.
                s->Begin();
                s->SetInt("User.maxLv", 5);
                s->SetString("User.levelStars", R"({"1":3,"2":3,"3":3,"4":3})");
                CHECK_OR_SAY(!s->Commit());
                CHECK_OR_SAY(s->GetInt("User.maxLv") == 5);
                CHECK_OR_SAY(!s->Flush());
                c.after(folder);
                // For the store that began on a full disk, this Flush must also bring the store
                // file itself into a usable state, as the next opening expects Opened.
                CHECK_OR_SAY(s->Flush());
                CHECK_OR_SAY(s->saving());
            }
            auto next = PrefsStore::Open(store);
            CHECK_OR_SAY(next->openResult() == PrefsOpenResult::Opened);
            CHECK_OR_SAY(next->GetInt("User.maxLv") == 5);
            CHECK_OR_SAY(next->GetString("User.levelStars") == R"({"1":3,"2":3,"3":3,"4":3})");
            if (c.hadWins) CHECK_OR_SAY(next->GetInt("User.starNumber") == 9);
            return {};
        });
        // A skip leaves the whole test at the first case that can't have its mount, since the
        // remaining cases need the same one.
        if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
        EXPECT_EQ(result, "");
    }
}

TEST_F(StoreFaultTest, ProgramsCreatingOneNewStoreTogetherAllGetTheFile) {
    constexpr int kPrograms = 8;
    // Which program gets there first depends on timing, so several rounds give the race more
    // chances to show.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& e : stdfs::directory_iterator(dir.path()))
            stdfs::remove_all(e.path());
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kPrograms; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Every copy of the write end must be closed before the pipe reports its end. A
                // child that kept its own would wait for itself forever.
                close(go[1]);
                char c;
                // Nothing is ever written to this pipe: read returns 0 once the parent closes the
                // last write end, which releases the waiting children together.
                if (read(go[0], &c, 1) != 0) _exit(3);
                auto store = PrefsStore::Open(path);
                // Whether a program created the store or found it there is left open, as either
                // may happen. Just falling back to memory is wrong, because its value would be
                // lost.
                const bool ok = store->openResult() != PrefsOpenResult::InMemory &&
                                store->SetInt("program" + std::to_string(i), i);
                // _exit runs no destructors, so the store is closed by hand.
                store.reset();
                _exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);  // all start at once
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program ran in memory only";
        }
        auto store = PrefsStore::Open(path);
        // The default of -1 can't be confused with a stored value, not even with the 0 of the
        // first program.
        for (int i = 0; i < kPrograms; ++i)
            EXPECT_EQ(store->GetInt("program" + std::to_string(i), -1), i);
    }
}

// A kill before each write of a transaction leaves none or all of it.
TEST_F(StoreFaultTest, AKillBeforeAnyWriteOfATransactionLeavesNoneOrAllOfIt) {
    int killed = 0;
    // No upper bound is needed: the loop ends with the first child that finishes its transaction
    // because killAt lies beyond its last write.
    for (int killAt = 1;; ++killAt) {
        for (const auto& e : stdfs::directory_iterator(dir.path()))
            stdfs::remove_all(e.path());
        WriteWins(path);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's log stays quiet.
            Logger quiet;
            quiet.SetConsole(false);
            LogScope quietScope(quiet);
            auto store = PrefsStore::Open(path);
            int writes = 0;
            // Installed after Open, so the count starts with the transaction and leaves out
            // whatever opening the store writes.
            store->SetBeforeWriteHook([&] {
                // SIGKILL can't be caught, so no destructor or rollback runs in the child; the
                // next opening has to cope with the files as they lie.
                if (++writes == killAt) raise(SIGKILL);
            });
            store->Begin();
            store->SetInt("User.maxLv", 5);
            store->SetInt("User.starNumber", 12);
            store->SetString("User.levelStars", R"({"1":3,"2":3,"3":3,"4":3})");
            store->Commit();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        auto store = PrefsStore::Open(path);
        // An interrupted transaction must not pass for damage, or the wins would be set aside.
        ASSERT_EQ(store->openResult(), PrefsOpenResult::Opened);
        const bool none = store->GetInt("User.maxLv") == 4 && store->GetInt("User.starNumber") == 9;
        const bool all = store->GetInt("User.maxLv") == 5 && store->GetInt("User.starNumber") == 12 &&
                         store->GetString("User.levelStars") == R"({"1":3,"2":3,"3":3,"4":3})";
        EXPECT_TRUE(none || all) << "kill before write " << killAt;
        // The child got through, so everything must be there. With three sets and a commit, killAt
        // 1 to 4 kill the child and 5 lets it finish.
        if (WIFEXITED(status)) {
            EXPECT_TRUE(all);
            break;
        }
        // Stricter than the check above: the hook runs before the write, so even a kill at the
        // commit itself must leave the old values.
        EXPECT_TRUE(none) << "killed before write " << killAt << ", yet it was stored";
        ++killed;
    }
    EXPECT_EQ(killed, 4);  // three statements and the commit
}

TEST_F(StoreFaultTest, ReadStoredSeesWhatAnotherProgramWroteInsideTheTransaction) {
    auto store = PrefsStore::Open(path);
    store->SetString("k", "mine");
    // A second store on the same path stands in for another program. It writes before Begin, so
    // the transaction below starts from a file that already holds its value.
    PrefsStore::Open(path)->SetString("k", "theirs");
    store->Begin();
    PrefValue value;
    bool found = false;
    ASSERT_TRUE(store->ReadStored("k", &value, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(value, PrefValue(std::string("theirs")));
    EXPECT_EQ(store->GetString("k"), "mine");  // the cache is what this store last read or wrote
    // The return value tells whether the read worked, and found whether the key exists. An absent
    // key is a successful read that must turn found from true to false.
    ASSERT_TRUE(store->ReadStored("absent", &value, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(store->Commit());
    // A store in memory has no file to read from, so the call itself fails.
    EXPECT_FALSE(PrefsStore::OpenInMemory()->ReadStored("k", &value, &found));
}

}  // namespace
}  // namespace quillo::platform
