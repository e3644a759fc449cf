#pragma once
// Zip archives over libzip. Extraction checks the whole archive before it writes anything: every entry
// must be a regular file under a safe relative name, with no duplicates, within the entry and size
// limits; the data is then unpacked into a staging folder, checked against its size and CRC, and only
// when every entry came out whole are the files renamed into the target folder, one by one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform::zip {

struct Limits {
    size_t maxEntries = 4096;
    uint64_t maxTotalBytes = 64ull << 20;
};

// A name that stays inside the folder it is unpacked to: relative, '/'-separated, no empty, "." or
// ".." part, no backslash, no drive letter, no control characters.
bool IsSafeRelativePath(std::string_view name);

struct ExtractResult {
    bool ok = false;
    std::string error;               // why the archive was refused
    std::vector<std::string> files;  // the names written, relative to the target folder
    uint64_t bytes = 0;
};

// Unpacks the archive at zipPath into targetDir, or refuses it whole.
ExtractResult ExtractSafely(const std::string& zipPath, const std::string& targetDir,
                            const Limits& limits = {});
// Runs every check of ExtractSafely, reading all the data, without writing anything.
ExtractResult CheckArchive(const std::string& zipPath, const Limits& limits = {});

// One entry of an archive to write. A mode other than a regular file's (a symlink, say) is stored as
// given, so tests can build the archives the extractor has to refuse.
struct Entry {
    std::string name;
    std::string data;
    uint32_t unixMode = 0100644;
};

// Writes an archive whose bytes depend only on the entries: fixed time stamps, entries in the given
// order, deflated. False with a reason in error.
bool WriteArchive(const std::string& zipPath, const std::vector<Entry>& entries,
                  std::string* error = nullptr);

}  // namespace quillo::platform::zip
