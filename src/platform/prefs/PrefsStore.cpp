#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/PersistentStorage.h"

namespace quillo::platform {
namespace {

namespace stdfs = std::filesystem;

// Marks a SQLite file as ours (PRAGMA application_id), and the layout of its table.
constexpr int32_t kApplicationId = 0x5155494C;  // "QUIL"
constexpr int32_t kSchemaVersion = 1;

enum Statement { kUpsert, kDelete, kDeleteAll, kSelect, kStatementCount };

const char* const kStatementSql[kStatementCount] = {
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT value FROM prefs WHERE key = ?1",
};

// Why a file could not be used: its content is bad (set it aside), it can be read but not written
// now (read it, keep writes pending), or it cannot be reached now (leave it alone).
enum class Failure { None, Damaged, Unwritable, Unavailable };

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Codes that say the file or its folder cannot be written now: no space, no permission, a read-only
// file system, or an I/O error on the way to the disk.
bool IsUnwritableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_PERM || primary == SQLITE_IOERR;
}

Failure FailureOf(int rc) {
    if (IsDamageCode(rc)) return Failure::Damaged;
    if (IsUnwritableCode(rc)) return Failure::Unwritable;
    return Failure::Unavailable;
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
        code = rc;
        sysErrno = db ? sqlite3_system_errno(db) : 0;
        return Fail(FailureOf(rc), std::move(why));
    }
    int code = SQLITE_OK;
    int sysErrno = 0;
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

// The value in column col of the current row, when it is one of the three kinds; key names it in
// the warning about a value that is not.
bool ColumnValue(sqlite3_stmt* stmt, int col, const std::string& key, PrefValue* out) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                *out = PrefValue(static_cast<int32_t>(v));
                return true;
            }
            Log::Warning("preference store: ignored the entry '" + key + "': integer out of range");
            return false;
        }
        case SQLITE_FLOAT:
            *out = PrefValue(static_cast<float>(sqlite3_column_double(stmt, col)));
            return true;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            *out = PrefValue(
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col))));
            return true;
        }
        default:
            Log::Warning("preference store: ignored the entry '" + key + "': not an int, float or text");
            return false;
    }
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
        PrefValue value;
        if (ColumnValue(stmt, 1, key, &value)) (*entries)[std::move(key)] = std::move(value);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return error->FailSql(db, rc, "reading the store");
    return true;
}

// Checks, without writing anything, that db is a healthy preference store or an empty database.
// *ours tells which.
bool CheckInSnapshot(sqlite3* db, bool* ours, OpenError* error);

// The checks read one snapshot: another program creating the store at the same moment is seen before
// or after, never halfway.
bool Check(sqlite3* db, bool* ours, OpenError* error) {
    const bool began = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const bool ok = CheckInSnapshot(db, ours, error);
    if (began && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return ok;
}

bool CheckInSnapshot(sqlite3* db, bool* ours, OpenError* error) {
    std::string text;
    int rc = QueryText(db, "PRAGMA quick_check", &text);
    // A plain error here is a schema SQLite cannot take ("unsupported file format").
    if ((rc & 0xff) == SQLITE_ERROR)
        return error->Fail(Failure::Damaged, std::string("checking the file: ") + sqlite3_errmsg(db));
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

// What is wrong with the 100-byte header of a SQLite file, or empty when nothing is. Besides what
// SQLite refuses outright, this catches the fields with which SQLite opens a file read-only without a
// word (a write version above 2) or fails on every statement (a schema format above 4).
std::string HeaderProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[100] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const std::streamsize got = in.gcount();
    if (got < static_cast<std::streamsize>(sizeof h))
        return "the file is not a database: " + std::to_string(got) + (got == 1 ? " byte" : " bytes");
    if (std::memcmp(h, "SQLite format 3", 16) != 0) return "the file is not a database";
    auto be = [&](int at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | h[at + i];
        return v;
    };
    const uint32_t pageSize = be(16, 2);
    if (pageSize != 1 && (pageSize < 512 || (pageSize & (pageSize - 1)) != 0))
        return "invalid page size " + std::to_string(pageSize);
    if (h[18] < 1 || h[18] > 2) return "invalid file format write version " + std::to_string(h[18]);
    if (h[19] < 1 || h[19] > 2) return "invalid file format read version " + std::to_string(h[19]);
    if (h[21] != 64 || h[22] != 32 || h[23] != 32) return "invalid payload fractions";
    if (be(44, 4) > 4) return "unsupported schema format " + std::to_string(be(44, 4));
    if (be(56, 4) > 3) return "invalid text encoding " + std::to_string(be(56, 4));
    return {};
}

// Puts a checked database in WAL mode with the requested sync level, and makes an empty one a store.
// The table is made in one write transaction with IF NOT EXISTS, so two programs creating the same new
// store both end with the one table.
bool Setup(sqlite3* db, bool ours, PrefsDurability durability, int busyTimeoutMs, OpenError* error) {
    std::string text;
    // Changing the journal mode does not wait for a program that holds the file (another one creating
    // the same new store), so this waits here.
    int rc = QueryText(db, "PRAGMA journal_mode=WAL", &text);
    for (int waited = 0; (rc & 0xff) == SQLITE_BUSY && waited < busyTimeoutMs; waited += 10) {
        sqlite3_sleep(10);
        rc = QueryText(db, "PRAGMA journal_mode=WAL", &text);
    }
    if (rc != SQLITE_OK) return error->FailSql(db, rc, "switching to WAL mode");
    if (text != "wal") Log::Warning("preference store: WAL mode unavailable, journal mode is " + text);
    const char* sync =
        durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = QueryText(db, sync, nullptr)) != SQLITE_OK)
        return error->FailSql(db, rc, "setting the sync level");
    if (ours) return true;
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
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
        error->code = rc;
        return error->Fail(FailureOf(rc), why);
    }
    return true;
}

int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A file: URI for path, for opening flags that only a URI can carry.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

// Why writes to the file fail, in the player's words, from a SQLite code and the system's error.
std::string UnwritableReason(int rc, int sysErrno) {
    if ((rc & 0xff) == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EFBIG || sysErrno == EDQUOT)
        return "the disk is full";
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_CANTOPEN ||
        sysErrno == EROFS || sysErrno == EACCES || sysErrno == EPERM)
        return "the data folder cannot be written";
    return std::string("the disk refused the write (") + sqlite3_errstr(rc) + ")";
}

// What the player has to do before progress is saved again.
std::string UntilText(const std::string& reason) {
    if (reason == "the disk is full") return "space is free on the disk";
    if (reason == "the data folder cannot be written") return "the data folder can be written";
    return "the disk takes writes again";
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    if (_db && _txnOpen) sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsStore::inMemory() const {
    return _db == nullptr;
}

namespace {

std::unique_ptr<PrefsStore::Db> Connect(const std::string& path, bool writable,
                                        const PrefsStoreOptions& options, OpenError* error,
                                        bool immutable = false) {
    auto conn = std::make_unique<PrefsStore::Db>();
    int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                         : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = FileUri(path, "immutable=1");
    }
    const int rc = sqlite3_open_v2(name.c_str(), &conn->db, flags, nullptr);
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

// Whether the rollback journal beside path is hot (left by a crash): a read-only connection refuses to
// read the file then. A journal of a write in progress elsewhere is not.
bool HasHotJournal(const std::string& path, const PrefsStoreOptions& options) {
    OpenError error;
    auto conn = Connect(path, false, options, &error);
    if (!conn) return false;
    const int rc = QueryText(conn->db, "SELECT count(*) FROM sqlite_schema", nullptr);
    return rc == SQLITE_READONLY_ROLLBACK;
}

// Opens a read-write connection on a file with a hot rollback journal (left by a crash in the middle
// of a write), which rolls the interrupted write back. A read-only connection cannot do that and
// refuses the file.
bool RollBackJournal(const std::string& path, const PrefsStoreOptions& options, OpenError* error) {
    auto conn = Connect(path, true, options, error);
    if (!conn) return false;
    const int rc = QueryText(conn->db, "SELECT count(*) FROM sqlite_schema", nullptr);
    if (rc != SQLITE_OK) return error->FailSql(conn->db, rc, "rolling back an interrupted write");
    return true;
}

std::unique_ptr<PrefsStore::Db> OpenConnection(const std::string& path, bool writable,
                                               const PrefsStoreOptions& options,
                                               std::map<std::string, PrefValue, std::less<>>* entries,
                                               OpenError* error, bool immutable = false) {
    auto conn = Connect(path, writable, options, error, immutable);
    if (!conn) return nullptr;
    bool ours = false;
    if (!Check(conn->db, &ours, error)) return nullptr;
    if (writable && sqlite3_db_readonly(conn->db, "main") == 1) {
        // The header passed, so it is the file or the folder that refuses writes.
        error->code = SQLITE_READONLY;
        error->Fail(Failure::Unwritable, "the file can only be opened read-only");
        return nullptr;
    }
    if (writable) {
        if (!Setup(conn->db, ours, options.durability, options.busyTimeoutMs, error)) return nullptr;
    }
    for (int i = 0; i < kStatementCount; ++i) {
        if (!writable && i != kSelect) continue;
        if (!writable && !ours) break;  // an empty database has no table to read from
        const int rc = sqlite3_prepare_v3(conn->db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                          &conn->statements[i], nullptr);
        if (rc != SQLITE_OK) {
            error->FailSql(conn->db, rc, "preparing the store's statements");
            return nullptr;
        }
    }
    entries->clear();
    if ((writable || ours) && !ReadEntries(conn->db, entries, error)) {
        entries->clear();
        return nullptr;
    }
    return conn;
}

// Moves path (with its write-ahead log and journal) to a free time-stamped name beside it. Returns the
// new path, or empty when the move failed.
std::string SetAside(const std::string& path) {
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal") || PathExists(target + "-journal"); ++n)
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

uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = stdfs::file_size(path, ec);
    return ec ? 0 : size;
}

// The entries of path as they are once its hot journal is rolled back, read from a copy of the file
// and its journal in a scratch folder.
bool ReadRolledBackCopy(const std::string& path, std::map<std::string, PrefValue, std::less<>>* entries,
                        OpenError* error) {
    std::string scratch = (stdfs::temp_directory_path() / "quillo-rollback-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return error->Fail(Failure::Unavailable, "no scratch folder for a copy");
    const std::string copy = (stdfs::path(scratch) / "prefs.sqlite3").string();
    std::error_code ec;
    stdfs::copy_file(path, copy, ec);
    if (!ec) stdfs::copy_file(path + "-journal", copy + "-journal", ec);
    bool ok = !ec && RollBackJournal(copy, {}, error);
    if (ec) error->Fail(Failure::Unavailable, "copying the file: " + ec.message());
    if (ok) ok = OpenConnection(copy, false, {}, entries, error) != nullptr;
    stdfs::remove_all(scratch, ec);
    return ok;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, PrefsStoreOptions options) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_path = path;
    store->_options = options;
    const auto keepInMemory = [&](const std::string& why) {
        Log::Error("preference store: cannot use " + path + " (" + why +
                   "); settings and progress are kept in memory only for this run");
        return std::move(store);
    };

    std::error_code ec;
    const stdfs::path folder = stdfs::path(path).parent_path();
    if (!folder.empty()) stdfs::create_directories(folder, ec);
    if (ec) {
        Log::Error("preference store: cannot create the folder " + folder.string() + " (" + ec.message() +
                   "); settings and progress are kept in memory only for this run");
        return store;
    }

    OpenError error;
    // A hot journal first: rolling it back may change everything below (a first start killed in its
    // first write leaves an empty file again).
    const bool existed = PathExists(path);
    if (existed && FileSize(path + "-journal") > 0 && HasHotJournal(path, options)) {
        if (RollBackJournal(path, options, &error)) {
            Log::Warning("preference store: " + path +
                         " was left in the middle of a write; the unfinished write was rolled back");
        } else if (error.failure != Failure::Damaged) {
            // The data cannot be read consistently without the rollback.
            return keepInMemory(error.reason);
        }
    }

    const uintmax_t size = existed ? FileSize(path) : 0;
    if (error.failure == Failure::None && size > 0) {
        const std::string header = HeaderProblem(path);
        if (!header.empty()) {
            error.Fail(Failure::Damaged, header);
        } else if (!CheckFile(path, options, &error) && (error.code & 0xff) == SQLITE_READONLY) {
            // A read-only connection cannot take this file as it is (a log to recover, no index to
            // read it with); the read-write connection below checks it again.
            error = OpenError();
        }
    } else if (existed && size == 0 && error.failure == Failure::None) {
        Log::Warning("preference store: " + path +
                     " was an empty file (a first start that ended before its first write); it becomes a "
                     "new store");
    }

    if (error.failure == Failure::None) {
        store->_db = OpenConnection(path, true, options, &store->_entries, &error);
        if (store->_db) {
            store->_openResult = size > 0 ? PrefsOpenResult::Opened : PrefsOpenResult::Created;
            return store;
        }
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

    if (error.failure == Failure::Unwritable) {
        // Read what is there, play on, and keep trying to write.
        store->_unwritable = true;
        store->_openResult = PrefsOpenResult::Unwritable;
        store->_problem = UnwritableReason(error.code, error.sysErrno);
        if (PathExists(path) && FileSize(path) > 0) {
            OpenError readError;
            store->_db = OpenConnection(path, false, options, &store->_entries, &readError);
            if (!store->_db) {
                // No log index can be made in a folder that cannot be written; nothing else writes the
                // file meanwhile, so it can be read as it stands.
                readError = OpenError();
                store->_db = OpenConnection(path, false, options, &store->_entries, &readError, true);
            }
            if (!store->_db) {
                store->_entries.clear();
                Log::Error("preference store: " + path + " cannot be read or written (" + readError.reason +
                           "); settings and progress are kept in memory only for this run");
                store->_unwritable = false;
                store->_openResult = PrefsOpenResult::InMemory;
                return store;
            }
        }
        Log::Error(
            "preference store: " + path + " cannot be written (" + error.reason + ": " + store->_problem +
            "); " + (store->_db ? "the saved progress was read and play goes on, but" : "play goes on, but") +
            " progress will not be saved until " + UntilText(store->_problem) + "; the store keeps trying");
        return store;
    }
    return keepInMemory(error.reason);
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
    store->_openResult = PrefsOpenResult::Opened;
    // An empty file is a store that never got its first write: healthy, and empty.
    if (FileSize(path) == 0 && FileSize(path + "-journal") == 0 && FileSize(path + "-wal") == 0) return store;
    const std::string header =
        FileSize(path) > 0 && FileSize(path + "-journal") == 0 ? HeaderProblem(path) : "";
    if (!header.empty()) return fail("damaged preference store " + path + ": " + header);
    OpenError openError;
    store->_db = OpenConnection(path, false, {}, &store->_entries, &openError);
    if (!store->_db && (openError.code & 0xff) == SQLITE_READONLY &&
        openError.code != SQLITE_READONLY_ROLLBACK) {
        // A read-only folder: nothing writes the file meanwhile, so it can be read as it stands.
        openError = OpenError();
        store->_db = OpenConnection(path, false, {}, &store->_entries, &openError, true);
    }
    if (!store->_db && openError.code == SQLITE_READONLY_ROLLBACK) {
        // A write was interrupted: what the rollback leaves is what the game will find. It is read from
        // a copy rolled back in a scratch folder, so the files themselves stay as they are.
        openError = OpenError();
        if (ReadRolledBackCopy(path, &store->_entries, &openError)) return store;
        return fail("cannot read " + path +
                    " now (a write was interrupted and is rolled back when the game " +
                    "next starts): " + openError.reason);
    }
    if (!store->_db) {
        return fail(std::string(openError.failure == Failure::Damaged ? "damaged preference store "
                                                                      : "cannot read ") +
                    path + ": " + openError.reason);
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

bool PrefsStore::Execute(int statement, std::string_view key, const PrefValue* value) {
    sqlite3_stmt* stmt = _db->statements[statement];
    if (!stmt) return false;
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
    if (_beforeWrite) _beforeWrite();
    errno = 0;
    const int rc = sqlite3_step(stmt);
    const int sysErrno = errno;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    NoteFailure(rc, sysErrno);
    return false;
}

bool PrefsStore::ExecuteSql(const char* sql) {
    char* message = nullptr;
    errno = 0;
    const int rc = sqlite3_exec(_db->db, sql, nullptr, nullptr, &message);
    const int sysErrno = errno;
    sqlite3_free(message);
    if (rc == SQLITE_OK) return true;
    NoteFailure(rc, sysErrno);
    return false;
}

bool PrefsStore::WriteKey(const std::string& key) {
    auto it = _entries.find(key);
    return it == _entries.end() ? Execute(kDelete, key, nullptr) : Execute(kUpsert, key, &it->second);
}

void PrefsStore::NoteFailure(int rc, int sysErrno) {
    ++_stats.failedWrites;
    const int known = _db ? sqlite3_system_errno(_db->db) : 0;
    const std::string reason = UnwritableReason(rc, known != 0 ? known : sysErrno);
    // Report the first failure of a run of them, not every write.
    if (!_failing) {
        Log::Error("preference store: a write did not reach " + _path + ": " +
                   (_db ? sqlite3_errmsg(_db->db) : sqlite3_errstr(rc)) + " (" + reason +
                   "); progress will not be saved until " + UntilText(reason) +
                   ", the changes are kept and the store keeps trying");
    }
    _failing = true;
    const bool wasSaving = _problem.empty();
    _problem = reason;
    if (wasSaving && _savingListener) _savingListener(false);
}

void PrefsStore::NoteSaving() {
    storage::Written();
    if (_problem.empty()) return;
    _problem.clear();
    _failing = false;
    Log::Info("preference store: the changes kept in memory reached " + _path + "; progress is saved again");
    if (_savingListener) _savingListener(true);
}

bool PrefsStore::Persist(const std::string& key, bool deleteAll) {
    if (!_db && !_unwritable) return true;  // a store in memory only: nothing to write
    if (_depth > 0) {
        if (deleteAll) {
            _txnDeleteAll = true;
            _txnKeys.clear();
        } else {
            _txnKeys.insert(key);
        }
        if (!_txnOpen || _txnFailed) return false;
        const bool ok = deleteAll ? Execute(kDeleteAll, {}, nullptr) : WriteKey(key);
        if (!ok) _txnFailed = true;
        return ok;
    }
    if (deleteAll) {
        _pending.clear();
        _pendingDeleteAll = true;
    } else {
        _pending.insert(key);
    }
    if (!_unwritable && _pending.size() + (_pendingDeleteAll ? 1 : 0) == 1) {
        // Nothing else waits: the usual single committed write.
        const bool ok = deleteAll ? Execute(kDeleteAll, {}, nullptr) : WriteKey(key);
        if (ok) {
            ++_stats.writes;
            _pending.clear();
            _pendingDeleteAll = false;
            NoteSaving();
            return true;
        }
        _lastRetryMs = SteadyMillis();
        return false;
    }
    MaybeRetry(false);
    return saving();
}

bool PrefsStore::WritePending() {
    if (_pending.empty() && !_pendingDeleteAll) return true;
    if (!ExecuteSql("BEGIN IMMEDIATE")) return false;
    bool ok = !_pendingDeleteAll || Execute(kDeleteAll, {}, nullptr);
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it)
        ok = WriteKey(*it);
    if (ok) {
        if (_beforeWrite) _beforeWrite();
        ok = ExecuteSql("COMMIT");
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(_db->db)) sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    _stats.writes += static_cast<int64_t>(_pending.size()) + (_pendingDeleteAll ? 1 : 0);
    _pending.clear();
    _pendingDeleteAll = false;
    return true;
}

void PrefsStore::MaybeRetry(bool force) {
    if (_readOnly || _depth > 0 || (!_db && !_unwritable)) return;
    const int64_t now = SteadyMillis();
    if (!force && now - _lastRetryMs < _options.retryIntervalMs) return;
    _lastRetryMs = now;
    if (_unwritable) {
        std::map<std::string, PrefValue, std::less<>> stored;
        OpenError error;
        auto conn = OpenConnection(_path, true, _options, &stored, &error);
        if (!conn) {
            if (_problem.empty()) {
                _problem = UnwritableReason(error.code, error.sysErrno);
                if (_savingListener) _savingListener(false);
            }
            return;
        }
        _db = std::move(conn);
        _unwritable = false;
    }
    if (WritePending()) NoteSaving();
}

bool PrefsStore::RetryPending() {
    MaybeRetry(true);
    return saving();
}

void PrefsStore::Begin() {
    if (_readOnly) return;
    if (_depth++ > 0) return;
    _txnKeys.clear();
    _txnDeleteAll = false;
    _txnFailed = false;
    _txnOpen = false;
    // With writes pending, this transaction's writes join them and go together.
    if (_db && !_unwritable && _pending.empty() && !_pendingDeleteAll)
        _txnOpen = ExecuteSql("BEGIN IMMEDIATE");
}

bool PrefsStore::Commit() {
    if (_readOnly || _depth == 0) return false;
    if (--_depth > 0) return true;
    const bool touched = _txnDeleteAll || !_txnKeys.empty();
    bool ok = true;
    if (_txnOpen) {
        if (!_txnFailed) {
            if (touched && _beforeWrite) _beforeWrite();
            ok = ExecuteSql("COMMIT");
        } else {
            ok = false;
        }
        if (!ok && !sqlite3_get_autocommit(_db->db))
            sqlite3_exec(_db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        _txnOpen = false;
        if (ok) {
            _stats.writes += static_cast<int64_t>(_txnKeys.size()) + (_txnDeleteAll ? 1 : 0);
            NoteSaving();
        }
    } else if (!_db && !_unwritable) {
        return true;  // in memory only
    } else {
        ok = !touched && saving();
    }
    if (!ok && touched) {
        if (_txnDeleteAll) {
            _pending.clear();
            _pendingDeleteAll = true;
        }
        _pending.insert(_txnKeys.begin(), _txnKeys.end());
    }
    _txnKeys.clear();
    _txnDeleteAll = false;
    if (!ok) MaybeRetry(false);
    return ok || saving();
}

bool PrefsStore::ReadStored(std::string_view key, PrefValue* value, bool* found) {
    *found = false;
    if (!_db || !_db->statements[kSelect]) return false;
    sqlite3_stmt* stmt = _db->statements[kSelect];
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) *found = ColumnValue(stmt, 0, std::string(key), value);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool PrefsStore::Set(std::string_view key, PrefValue value) {
    if (key.empty() || _readOnly) return false;
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        it = _entries.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    return Persist(it->first, false);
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
    return Persist(std::string(key), false);
}

bool PrefsStore::DeleteAll() {
    if (_readOnly) return false;
    _entries.clear();
    return Persist({}, true);
}

bool PrefsStore::Flush() {
    if (_readOnly) return false;
    if (!_db && !_unwritable) return true;
    if (_depth == 0) MaybeRetry(true);
    if (!saving() || !_db) return false;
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
