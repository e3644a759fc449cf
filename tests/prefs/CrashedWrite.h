#pragma once
// The files a crash leaves in the middle of a rollback-journal write: the changes spilled into the
// database file and the journal that undoes them is hot.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace quillo::platform {

// Copies the files of a write caught in the middle by a crash: SQLite is in the middle of a rollback
// journal transaction whose changes spilled into the database file. The copy has a hot journal.
inline void CrashInTheMiddleOfAWrite(const std::string& source, const std::string& target, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const std::string all = std::string("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;") + sql;
    ASSERT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    ASSERT_GT(std::filesystem::file_size(source + "-journal"), 0u);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(source + "-journal", target + "-journal",
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

inline constexpr const char* kBigWrite =
    "CREATE TABLE IF NOT EXISTS filler(x);"
    "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100) "
    "INSERT INTO filler SELECT randomblob(3000) FROM c;";

}  // namespace quillo::platform
