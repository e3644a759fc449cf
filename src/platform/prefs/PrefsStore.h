#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and texts by key, kept in one SQLite
// database file in the user's data folder.
//
// Durability: every write is its own committed transaction in WAL mode, so a value that a setter wrote
// survives the process being killed right after the setter returns. Flush() is a checkpoint: it moves
// the log into the database file and syncs both, which also makes everything so far safe against a
// power loss (with PrefsDurability::PowerLoss every single write is synced as well).
//
// Damage: a file that SQLite cannot read, that fails its integrity check or that holds something other
// than a preference store is moved aside (kept under a time-stamped name next to it), the move is
// reported in the log, and the store starts empty. When no file can be used at all (no data folder,
// no permission, locked by another process), the store lives in memory for this run and says so in
// the log. Nothing here throws or aborts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
};

// How the store came up.
enum class PrefsOpenResult {
    Opened,     // an existing store file
    Created,    // a new, empty store file
    Recovered,  // the file was damaged: it was moved aside and a new, empty store file was made
    InMemory,   // no file could be used; values last until the process ends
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

    // Writes are visible to reads at once, even when the disk write failed (that is logged and
    // reported by the false result). An empty key is refused. A read-only store refuses every write.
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

    // Checkpoint: the log goes into the database file and both are synced to the device.
    bool Flush();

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
    bool Execute(int statement, std::string_view key, const PrefValue* value);

    std::unique_ptr<Db> _db;
    std::map<std::string, PrefValue, std::less<>> _entries;
    std::string _path;
    std::string _setAsidePath;
    bool _readOnly = false;
    bool _failing = false;
    PrefsOpenResult _openResult = PrefsOpenResult::InMemory;
    Stats _stats;
};

}  // namespace quillo::platform
