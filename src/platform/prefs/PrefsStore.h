#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and texts by key, kept in one SQLite
// database file in the user's data folder.
//
// Durability: every write outside a transaction is its own committed transaction in WAL mode, so a
// value that a setter wrote survives the process being killed right after the setter returns. Writes
// between Begin() and the matching Commit() reach the file together or not at all. Flush() is a
// checkpoint: it moves the log into the database file and syncs both, which also makes everything so
// far safe against a power loss (with PrefsDurability::PowerLoss every single write is synced as well).
//
// How a file is taken when the store opens:
//   healthy      used as it is;
//   recoverable  a write interrupted by a crash left a hot rollback journal: the file is opened for
//                writing, which rolls the journal back, and then used;
//   damaged      SQLite cannot read it, its header is invalid (including header fields that would make
//                SQLite open it read-only), it fails its integrity check or it holds something other
//                than a preference store: it is moved aside with its log and journal (kept under a
//                time-stamped name next to it), the move is reported once, and the store starts empty;
//   unwritable   the data can be read but not written (a full disk, a read-only file or folder): the
//                values are read, the store says so, writes are kept in memory as pending and retried
//                (on Flush() and at most every retryIntervalMs on later writes) until they reach the
//                file.
// When no file can be read at all (no data folder, locked by another process), the store lives in
// memory for this run and says so in the log. Nothing here throws or aborts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace quillo::platform {

enum class PrefKind { Int, Float, Text };

// One stored value. The alternative held is its kind.
using PrefValue = std::variant<int32_t, float, std::string>;

PrefKind KindOf(const PrefValue& value);
// "int", "float" or "text".
const char* PrefKindName(PrefKind kind);

enum class PrefsDurability {
    // Each write reaches the operating system before it returns (SQLite synchronous=NORMAL): it
    // survives a crash or kill of the process; Flush() syncs to the device.
    ProcessCrash,
    // Each write is synced to the device before it returns (synchronous=FULL): it also survives a power
    // loss, for the price of one device sync per write.
    PowerLoss,
};

struct PrefsStoreOptions {
    PrefsDurability durability = PrefsDurability::ProcessCrash;
    // Milliseconds to wait for another process (the data tool, a second game) that holds the file.
    int busyTimeoutMs = 2000;
    // While writes are pending, the shortest time between two attempts to write them made by later
    // writes; Flush() always tries.
    int retryIntervalMs = 3000;
};

// How the store came up.
enum class PrefsOpenResult {
    Opened,      // an existing store file
    Created,     // a new, empty store file
    Recovered,   // the file was damaged: it was moved aside and a new, empty store file was made
    Unwritable,  // the data was read but the file cannot be written now; writes are pending
    InMemory,    // no file could be used; values last until the process ends
};

class PrefsStore {
public:
    // The store's file name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";
    // dataDir + "/" + kFileName.
    static std::string PathIn(const std::string& dataDir);

    // Opens the store at path for reading and writing, creating the file (and its folders) when
    // needed. Never fails: see the damage rules above.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, PrefsStoreOptions options = {});
    // Opens an existing store without changing anything on disk (for inspection tools). Returns null
    // and sets *error when the file is missing, damaged or not a preference store.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::string& path, std::string* error);
    // A store that keeps its values in memory only.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Writes are visible to reads at once, even when the disk write failed (that is logged, reported
    // by the false result, and the write stays pending until it reaches the file). An empty key is
    // refused. A read-only store refuses every write.
    bool Set(std::string_view key, PrefValue value);
    bool SetInt(std::string_view key, int32_t value) { return Set(key, PrefValue(value)); }
    bool SetFloat(std::string_view key, float value) { return Set(key, PrefValue(value)); }
    bool SetString(std::string_view key, std::string_view value) {
        return Set(key, PrefValue(std::string(value)));
    }

    // The entry under key, whatever its kind; null when absent.
    const PrefValue* Find(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    // The value when key holds an entry of that kind, otherwise def.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Checkpoint: pending writes are tried first, then the log goes into the database file and both
    // are synced to the device. False while writes are pending.
    bool Flush();

    // Groups writes: from the outermost Begin() to its Commit() they reach the file in one transaction
    // (or not at all, then they stay pending as a whole). Calls nest. The transaction holds the file's
    // write lock, so a value read with ReadStored inside it cannot change before the commit. Commit()
    // returns whether the writes reached the file.
    void Begin();
    bool Commit();
    bool inTransaction() const { return _depth > 0; }

    // The value the file holds under key now, which differs from Find's when another program wrote it
    // since this store read it. *found tells whether the file has the key. False when the file cannot
    // be read (a store in memory): then nothing is known.
    bool ReadStored(std::string_view key, PrefValue* value, bool* found);

    // Writes pending: the file does not hold every value set. The store keeps trying; RetryPending
    // tries at once and returns whether nothing is pending afterwards.
    bool saving() const { return _pending.empty() && !_pendingDeleteAll && !_unwritable; }
    size_t pendingCount() const { return _pending.size() + (_pendingDeleteAll ? 1 : 0); }
    bool RetryPending();
    // Why writes do not reach the file ("the disk is full", ...), empty while saving.
    const std::string& problem() const { return _problem; }
    // Called when saving() changes; the store's own reports are in the log already.
    void SetSavingListener(std::function<void(bool saving)> listener) {
        _savingListener = std::move(listener);
    }
    // Called right before each write to the file (a statement or a commit), for fault tests.
    void SetBeforeWriteHook(std::function<void()> hook) { _beforeWrite = std::move(hook); }

    // Every entry, ordered by key.
    const std::map<std::string, PrefValue, std::less<>>& Entries() const { return _entries; }

    const std::string& path() const { return _path; }
    bool readOnly() const { return _readOnly; }
    bool inMemory() const;
    PrefsOpenResult openResult() const { return _openResult; }
    // Where a damaged file was moved to when the store opened; empty otherwise.
    const std::string& setAsidePath() const { return _setAsidePath; }

    struct Stats {
        int64_t writes = 0;        // writes committed to the file
        int64_t failedWrites = 0;  // writes that reached memory only
        int64_t flushes = 0;       // checkpoints done
    };
    const Stats& stats() const { return _stats; }

    struct Db;  // the SQLite connection and its statements

private:
    PrefsStore();
    // Writes the memory state of key (its value, or its absence) to the file.
    bool WriteKey(const std::string& key);
    bool Execute(int statement, std::string_view key, const PrefValue* value);
    // After a change in memory: writes key now, or keeps it pending. True when it reached the file.
    bool Persist(const std::string& key, bool deleteAll);
    bool ExecuteSql(const char* sql);
    bool WritePending();
    void MaybeRetry(bool force);
    void NoteFailure(int rc, int sysErrno);
    void NoteSaving();

    std::unique_ptr<Db> _db;
    std::map<std::string, PrefValue, std::less<>> _entries;
    std::string _path;
    std::string _setAsidePath;
    PrefsStoreOptions _options;
    bool _readOnly = false;    // an inspection store: every write refused
    bool _unwritable = false;  // the file cannot be written now; _db is null or a read-only connection
    bool _failing = false;
    PrefsOpenResult _openResult = PrefsOpenResult::InMemory;
    Stats _stats;

    // Keys whose memory state has not reached the file, and whether a delete of everything has not.
    std::set<std::string, std::less<>> _pending;
    bool _pendingDeleteAll = false;
    // The open transaction: its depth, whether the file transaction began, whether a write in it
    // failed, and the keys it wrote.
    int _depth = 0;
    bool _txnOpen = false;
    bool _txnFailed = false;
    std::set<std::string, std::less<>> _txnKeys;
    bool _txnDeleteAll = false;
    int64_t _lastRetryMs = 0;
    std::string _problem;
    std::function<void(bool)> _savingListener;
    std::function<void()> _beforeWrite;
};

}  // namespace quillo::platform
