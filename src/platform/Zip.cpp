/*
 * Reads and writes zip archives through libzip. Extract serves both public readers: it first goes
 * through the entry list and refuses the archive on the first bad name, type, clash or size,
 * before entry data is read. Without a target it then reads the entries to check them; with one it
 * unpacks into a staging folder and renames the files into place. ExtractResult carries the
 * outcome, with ok set only at the very end. WriteArchive works on its own and reports failure
 * through an optional string.
 */
#include "platform/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "platform/FileSystem.h"

namespace quillo::platform::zip {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Writes data to a new file and syncs it; false with errno's reason in error.
bool WriteWhole(const std::string& path, zip_file_t* source, uint64_t expected, std::string& error) {
    const std::string folder = fs::Parent(path);
    if (!folder.empty() && !fs::CreateDirectories(folder)) {
        error = "cannot create " + folder;
        return false;
    }
    // O_EXCL refuses an existing file, so two entries whose names the file system treats as one,
    // such as "A" and "a" where case is ignored, fail instead of overwriting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    uint64_t total = 0;
    bool ok = true;
    while (ok) {
        const zip_int64_t n = zip_fread(source, buffer, sizeof buffer);
        if (n < 0) {
            error = std::string("bad entry data: ") + zip_error_strerror(zip_file_get_error(source));
            ok = false;
            break;
        }
        if (n == 0) break;
        total += static_cast<uint64_t>(n);
        // Tested before the write, so at most the recorded size reaches the disk.
        if (total > expected) {
            error = "entry larger than its recorded size";
            ok = false;
            break;
        }
        // write may take only part: after 40000 of 65536 bytes the next call offers the remaining
        // 25536. An interrupted call is repeated with done unchanged.
        for (zip_int64_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                error = "write failed: " + path + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            done += w;
        }
    }
    if (ok && total != expected) {
        error = "entry shorter than its recorded size";
        ok = false;
    }
    // Delayed write errors can show up here, before the file is moved into the target.
    if (ok && ::fsync(fd) != 0) {
        error = "write failed: " + path + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    // A failed file is left behind; Extract removes it with the staging folder.
    return ok;
}

}  // namespace

namespace {
// Reads an entry to its end, checking its size and (through libzip) its CRC.
bool ReadWhole(zip_file_t* source, uint64_t expected, std::string& error) {
    char buffer[64 * 1024];
    uint64_t total = 0;
    while (true) {
        const zip_int64_t n = zip_fread(source, buffer, sizeof buffer);
        if (n < 0) {
            error = std::string("bad entry data: ") + zip_error_strerror(zip_file_get_error(source));
            return false;
        }
        // libzip compares the CRC when it reaches the end, so the loop has to read on until 0.
        if (n == 0) break;
        total += static_cast<uint64_t>(n);
        if (total > expected) {
            error = "entry larger than its recorded size";
            return false;
        }
    }
    if (total != expected) {
        error = "entry shorter than its recorded size";
        return false;
    }
    return true;
}

ExtractResult Extract(const std::string& zipPath, const std::string* targetDir, const Limits& limits);
}  // namespace

ExtractResult ExtractSafely(const std::string& zipPath, const std::string& targetDir, const Limits& limits) {
    return Extract(zipPath, &targetDir, limits);
}

ExtractResult CheckArchive(const std::string& zipPath, const Limits& limits) {
    return Extract(zipPath, nullptr, limits);
}

namespace {
ExtractResult Extract(const std::string& zipPath, const std::string* target, const Limits& limits) {
    ExtractResult result;
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        result.error = std::string("not a readable zip archive: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        result.error = "too many entries: " + std::to_string(count);
        return result;
    }

    // Every entry is checked before anything is written.
    struct Planned {
        zip_uint64_t index;
        std::string name;
        uint64_t size;
    };
    std::vector<Planned> files;
    // folderNames also holds folders known only from longer names. A folder may appear again, a
    // file may not.
    std::set<std::string> fileNames, folderNames;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !st.name) {
            result.error = "unreadable entry " + std::to_string(i);
            return result;
        }
        std::string name = st.name;
        const bool isFolder = !name.empty() && name.back() == '/';
        // Without its slash a folder compares equal to a file of the same name; a bare "/" becomes
        // empty and is refused below.
        if (isFolder) name.pop_back();
        if (!IsSafeRelativePath(name)) {
            result.error = "unsafe entry name: " + std::string(st.name);
            return result;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), i, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // The Unix mode sits in the upper 16 bits. A symbolic link has type S_IFLNK and is
            // refused; type 0 means none was recorded and passes.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != (isFolder ? S_IFDIR : S_IFREG)) {
                result.error = "not a regular file: " + name;
                return result;
            }
        }
        // After "a/b" the set holds folder "a", so a file "a" is refused; the loop below catches
        // the opposite order.
        if (fileNames.count(name) || (!isFolder && folderNames.count(name))) {
            result.error = "duplicate entry: " + name;
            return result;
        }
        // Every folder on the way must not be a file of the archive.
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            const std::string folder = name.substr(0, slash);
            if (fileNames.count(folder)) {
                result.error = "entry below a file: " + name;
                return result;
            }
            folderNames.insert(folder);
        }
        // Folder entries count only for the name checks. Folders are created when a file needs
        // them, so empty ones are not unpacked.
        if (isFolder) {
            folderNames.insert(name);
            continue;
        }
        if (!(st.valid & ZIP_STAT_SIZE)) {
            result.error = "entry without a size: " + name;
            return result;
        }
        total += st.size;
        // The single size is tested as well because the sum can wrap: 10 plus 2^64 - 5 gives 5,
        // which would pass.
        if (st.size > limits.maxTotalBytes || total > limits.maxTotalBytes) {
            result.error = "unpacked size above " + std::to_string(limits.maxTotalBytes) + " bytes";
            return result;
        }
        fileNames.insert(name);
        files.push_back({i, name, st.size});
    }

    if (!target) {
        // files and bytes are filled here too, as if unpacked; on failure they keep the entries
        // read so far.
        for (const auto& f : files) {
            std::unique_ptr<zip_file_t, FileCloser> source(zip_fopen_index(archive.get(), f.index, 0));
            std::string why = source ? "" : std::string("cannot open entry: ") + zip_strerror(archive.get());
            if (!source || !ReadWhole(source.get(), f.size, why)) {
                result.error = f.name + ": " + why;
                return result;
            }
            result.files.push_back(f.name);
            result.bytes += f.size;
        }
        result.ok = true;
        return result;
    }
    const std::string& targetDir = *target;
    // Unpack into a staging folder beside the target; nothing reaches the target unless all came out.
    if (!fs::CreateDirectories(targetDir)) {
        result.error = "cannot create " + targetDir;
        return result;
    }
    // mkdtemp replaces the X's in this string. Being inside the target normally keeps the files on
    // its file system, which rename needs.
    std::string staging = fs::Join(targetDir, ".unpack-XXXXXX");
    if (!::mkdtemp(staging.data())) {
        result.error = "cannot create a staging folder in " + targetDir + ": " + std::strerror(errno);
        return result;
    }
    // Removes the staging folder with whatever it holds, and clears files so that none are
    // reported.
    auto fail = [&](std::string why) {
        fs::RemoveAll(staging);
        result.error = std::move(why);
        result.files.clear();
        return result;
    };
    for (const auto& f : files) {
        std::unique_ptr<zip_file_t, FileCloser> source(zip_fopen_index(archive.get(), f.index, 0));
        if (!source) return fail("cannot open entry " + f.name + ": " + zip_strerror(archive.get()));
        std::string why;
        if (!WriteWhole(fs::Join(staging, f.name), source.get(), f.size, why))
            return fail(f.name + ": " + why);
        result.bytes += f.size;
    }
    for (const auto& f : files) {
        const std::string to = fs::Join(targetDir, f.name);
        const std::string folder = fs::Parent(to);
        // rename replaces an existing file in one step; a folder of that name is an error.
        if ((!folder.empty() && !fs::CreateDirectories(folder)) || fs::IsDirectory(to) ||
            ::rename(fs::Join(staging, f.name).c_str(), to.c_str()) != 0)
            return fail("cannot move " + f.name + " into place");
        result.files.push_back(f.name);
    }
    fs::RemoveAll(staging);
    result.ok = true;
    return result;
}
}  // namespace

bool WriteArchive(const std::string& zipPath, const std::vector<Entry>& entries, std::string* error) {
    auto report = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const std::string folder = fs::Parent(zipPath);
    if (!folder.empty() && !fs::CreateDirectories(folder)) return report("cannot create " + folder);
    int code = 0;
    // libzip writes the file only in zip_close, so discarding before that leaves an existing
    // archive as it was.
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return report("cannot create " + zipPath);
    // The same local noon on every machine gives the same DOS time stamp in every zone.
    std::tm noon{};
    // tm_year counts from 1900, tm_mon stays 0 for January, and -1 lets mktime work out daylight
    // saving.
    noon.tm_year = 2020 - 1900;
    noon.tm_mday = 1;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const time_t stamp = std::mktime(&noon);
    for (const auto& e : entries) {
        // The last argument 0 leaves the buffer with the caller: e.data is read as late as
        // zip_close, so entries must not change before then.
        zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only on success.
            if (source) zip_source_free(source);
            // The text belongs to the archive, so it is copied before the discard.
            const std::string why = std::string("cannot add ") + e.name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return report(why);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, i, stamp, 0);
        // Mode 0100644 is 0x81A4 and is stored as 0x81A40000, the form Extract reads back.
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(e.unixMode) << 16);
    }
    if (zip_close(archive) != 0) {
        const std::string why = std::string("cannot write ") + zipPath + ": " + zip_strerror(archive);
        // A failed zip_close leaves the archive open.
        zip_discard(archive);
        return report(why);
    }
    return true;
}

}  // namespace quillo::platform::zip
