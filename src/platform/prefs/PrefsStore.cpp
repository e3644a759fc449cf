#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace quillo::platform {
namespace {

namespace stdfs = std::filesystem;

// Marks a SQLite file as ours (PRAGMA application_id), and the layout of its table.
constexpr int32_t kApplicationId = 0x5155494C;  // "QUIL"
constexpr int32_t kSchemaVersion = 1;

enum Statement { kUpsert, kDelete, kDeleteAll, kStatementCount };

const char* const kStatementSql[kStatementCount] = {
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Why a file could not be used: its content is bad (set it aside), or it cannot be reached now
// (leave it alone).
enum class Failure { None, Damaged, Unavailable };

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct OpenError {
    Failure failure = Failure::None;
    std::string reason;

    bool Fail(Failure f, std::string why) {
        failure = f;
        reason = std::move(why);
        return false;
    }
    bool FailSql(sqlite3* db, int rc, std::string_view what) {
        std::string why(what);
        why += ": ";
        why += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Fail(IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, std::move(why));
    }
};

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return stdfs::exists(path, ec);
}

}  // namespace

struct PrefsStore::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[kStatementCount] = {};

    ~Db() {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        // Closing the last connection checkpoints the log into the file and removes it.
        if (db) sqlite3_close_v2(db);
    }
};

PrefKind KindOf(const PrefValue& value) {
    switch (value.index()) {
        case 0:
            return PrefKind::Int;
        case 1:
            return PrefKind::Float;
        default:
            return PrefKind::Text;
    }
}

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::Text:
            return "text";
    }
    return "text";
}

std::string PrefsStore::PathIn(const std::string& dataDir) {
    if (dataDir.empty()) return kFileName;
    return (stdfs::path(dataDir) / kFileName).string();
}

namespace {

// Runs one statement that returns at most one row and hands its first column, as text, to *out.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (out) *out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        if (out) out->clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Reads every entry into *entries. Values that are none of the three kinds (written by hand or by a
// foreign program) are skipped with a warning, so they read as absent.
bool ReadEntries(sqlite3* db, std::map<std::string, PrefValue, std::less<>>* entries, OpenError* error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return error->FailSql(db, rc, "reading the store");
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    (*entries)[std::move(key)] = PrefValue(static_cast<int32_t>(v));
                } else {
                    Log::Warning("preference store: ignored the entry '" + key + "': integer out of range");
                }
                break;
            }
            case SQLITE_FLOAT:
                (*entries)[std::move(key)] = PrefValue(static_cast<float>(sqlite3_column_double(stmt, 1)));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                (*entries)[std::move(key)] = PrefValue(
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
                break;
            }
            default:
                Log::Warning("preference store: ignored the entry '" + key + "': not an int, float or text");
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return error->FailSql(db, rc, "reading the store");
    return true;
}

// Checks, without writing anything, that db is a healthy preference store or an empty database.
// *ours tells which.
bool Check(sqlite3* db, bool* ours, OpenError* error) {
    std::string text;
    int rc = QueryText(db, "PRAGMA quick_check", &text);
    if (rc != SQLITE_OK) return error->FailSql(db, rc, "checking the file");
    if (text != "ok") return error->Fail(Failure::Damaged, "integrity check failed: " + text);

    std::string appId, tables;
    if ((rc = QueryText(db, "PRAGMA application_id", &appId)) != SQLITE_OK ||
        (rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", &tables)) != SQLITE_OK) {
        return error->FailSql(db, rc, "reading the file's layout");
    }
    *ours = appId == std::to_string(kApplicationId);
    if (!*ours) {
        if (tables != "0") return error->Fail(Failure::Damaged, "the file holds another kind of database");
        return true;
    }
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        if (IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR) {
            return error->Fail(Failure::Damaged,
                               std::string("the store's table is unusable: ") + sqlite3_errmsg(db));
        }
        return error->FailSql(db, rc, "reading the store's table");
    }
    return true;
}

// Puts a checked database in WAL mode with the requested sync level, and makes an empty one a store.
bool Setup(sqlite3* db, bool ours, PrefsDurability durability, OpenError* error) {
    std::string text;
    int rc = QueryText(db, "PRAGMA journal_mode=WAL", &text);
    if (rc != SQLITE_OK) return error->FailSql(db, rc, "switching to WAL mode");
    if (text != "wal") Log::Warning("preference store: WAL mode unavailable, journal mode is " + text);
    const char* sync =
        durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = QueryText(db, sync, nullptr)) != SQLITE_OK)
        return error->FailSql(db, rc, "setting the sync level");
    if (ours) return true;
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    char* message = nullptr;
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string why = "creating the store: ";
        why += message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error->Fail(IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, why);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() = default;

bool PrefsStore::inMemory() const {
    return _db == nullptr;
}

namespace {

std::unique_ptr<PrefsStore::Db> Connect(const std::string& path, bool writable,
                                        const PrefsStoreOptions& options, OpenError* error) {
    auto conn = std::make_unique<PrefsStore::Db>();
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error->FailSql(conn->db, rc, "opening the file");
        return nullptr;
    }
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, options.busyTimeoutMs);
    return conn;
}

// Checks an existing file through a read-only connection. A read-only connection neither writes to the
// file nor folds or removes its write-ahead log when it closes, so a damaged file is set aside exactly
// as it was found.
bool CheckFile(const std::string& path, const PrefsStoreOptions& options, OpenError* error) {
    auto conn = Connect(path, false, options, error);
    bool ours = false;
    return conn && Check(conn->db, &ours, error);
}

std::unique_ptr<PrefsStore::Db> OpenConnection(const std::string& path, bool writable,
                                               PrefsStoreOptions options,
                                               std::map<std::string, PrefValue, std::less<>>* entries,
                                               OpenError* error) {
    auto conn = Connect(path, writable, options, error);
    if (!conn) return nullptr;
    bool ours = false;
    if (!Check(conn->db, &ours, error)) return nullptr;
    if (!writable && !ours) {
        error->Fail(Failure::Damaged, "the file is empty, not a preference store");
        return nullptr;
    }
    if (writable) {
        if (!Setup(conn->db, ours, options.durability, error)) return nullptr;
        for (int i = 0; i < kStatementCount; ++i) {
            const int rc = sqlite3_prepare_v3(conn->db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                              &conn->statements[i], nullptr);
            if (rc != SQLITE_OK) {
                error->FailSql(conn->db, rc, "preparing the store's statements");
                return nullptr;
            }
        }
    }
    entries->clear();
    if (!ReadEntries(conn->db, entries, error)) {
        entries->clear();
        return nullptr;
    }
    return conn;
}

// Moves path (with its write-ahead log) to a free time-stamped name beside it. Returns the new path,
// or empty when the move failed.
std::string SetAside(const std::string& path) {
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    stdfs::rename(path, target, ec);
    if (ec) {
        Log::Error("preference store: could not move the damaged file " + path + " aside: " + ec.message());
        return {};
    }
    // The log goes with the file it belongs to (SQLite finds it under the new name); the shared-memory
    // index is rebuilt from them and is not worth keeping.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (!PathExists(side)) continue;
        if (stdfs::file_size(side, ec) > 0 && !ec) {
            stdfs::rename(side, target + suffix, ec);
        } else {
            stdfs::remove(side, ec);
        }
    }
    stdfs::remove(path + "-shm", ec);
    return target;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, PrefsStoreOptions options) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_path = path;

    std::error_code ec;
    const stdfs::path folder = stdfs::path(path).parent_path();
    if (!folder.empty()) stdfs::create_directories(folder, ec);
    if (ec) {
        Log::Error("preference store: cannot create the folder " + folder.string() + " (" + ec.message() +
                   "); settings and progress are kept in memory only for this run");
        return store;
    }
    std::error_code sizeError;
    const bool existed = PathExists(path);
    const bool hasContent = existed && stdfs::file_size(path, sizeError) > 0 && !sizeError;

    OpenError error;
    if (!hasContent || CheckFile(path, options, &error)) {
        store->_db = OpenConnection(path, true, options, &store->_entries, &error);
    }
    if (store->_db) {
        store->_openResult = existed ? PrefsOpenResult::Opened : PrefsOpenResult::Created;
        return store;
    }
    if (error.failure == Failure::Damaged) {
        store->_setAsidePath = SetAside(path);
        if (store->_setAsidePath.empty()) return store;
        Log::Error("preference store: " + path + " is damaged (" + error.reason + "); it was moved to " +
                   store->_setAsidePath + " and the game starts from defaults");
        OpenError retry;
        store->_db = OpenConnection(path, true, options, &store->_entries, &retry);
        if (store->_db) {
            store->_openResult = PrefsOpenResult::Recovered;
            return store;
        }
        error = retry;
    }
    Log::Error("preference store: cannot use " + path + " (" + error.reason +
               "); settings and progress are kept in memory only for this run");
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<PrefsStore> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!PathExists(path)) return fail("no preference store at " + path);
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_path = path;
    store->_readOnly = true;
    OpenError openError;
    store->_db = OpenConnection(path, false, {}, &store->_entries, &openError);
    if (!store->_db) {
        return fail(std::string(openError.failure == Failure::Damaged ? "damaged preference store "
                                                                      : "cannot read ") +
                    path + ": " + openError.reason);
    }
    store->_openResult = PrefsOpenResult::Opened;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

bool PrefsStore::Execute(int statement, std::string_view key, const PrefValue* value) {
    if (!_db) return false;
    sqlite3_stmt* stmt = _db->statements[statement];
    if (statement != kDeleteAll)
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        switch (KindOf(*value)) {
            case PrefKind::Int:
                sqlite3_bind_int(stmt, 2, std::get<int32_t>(*value));
                break;
            case PrefKind::Float:
                sqlite3_bind_double(stmt, 2, static_cast<double>(std::get<float>(*value)));
                break;
            case PrefKind::Text: {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                break;
            }
        }
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        ++_stats.writes;
        _failing = false;
        return true;
    }
    ++_stats.failedWrites;
    // Report the first failure of a run of them, not every write.
    if (!_failing) {
        Log::Error(std::string("preference store: a write did not reach ") + _path + ": " +
                   sqlite3_errmsg(_db->db));
    }
    _failing = true;
    return false;
}

bool PrefsStore::Set(std::string_view key, PrefValue value) {
    if (key.empty() || _readOnly) return false;
    const bool stored = Execute(kUpsert, key, &value);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        _entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return stored || !_db;
}

const PrefValue* PrefsStore::Find(std::string_view key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
    const PrefValue* v = Find(key);
    return v && KindOf(*v) == PrefKind::Int ? std::get<int32_t>(*v) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const PrefValue* v = Find(key);
    return v && KindOf(*v) == PrefKind::Float ? std::get<float>(*v) : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    const PrefValue* v = Find(key);
    return v && KindOf(*v) == PrefKind::Text ? std::get<std::string>(*v) : std::string(def);
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (_readOnly) return false;
    auto it = _entries.find(key);
    if (it != _entries.end()) _entries.erase(it);
    return Execute(kDelete, key, nullptr) || !_db;
}

bool PrefsStore::DeleteAll() {
    if (_readOnly) return false;
    _entries.clear();
    return Execute(kDeleteAll, {}, nullptr) || !_db;
}

bool PrefsStore::Flush() {
    if (!_db || _readOnly) return !_db;
    int logFrames = 0, done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(_db->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    if (rc != SQLITE_OK) {
        Log::Warning(std::string("preference store: checkpoint incomplete: ") + sqlite3_errmsg(_db->db));
        return false;
    }
    ++_stats.flushes;
    return true;
}

}  // namespace quillo::platform
