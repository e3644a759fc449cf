/*
 * Appends records to log files through descriptors that stay open until rotation or destruction.
 * Append checks the name, has OpenFile find or open the entry in _files, calls Rotate when the
 * line would not fit, and hands the line and its newline to Write in one call. The folder
 * descriptor _dirFd is opened on first use, and every file is then named relative to it. An
 * entry's size and needsNewline are read from disk when the file is opened and kept up in memory
 * afterwards, so they hold only while nothing else writes to that file.
 */
#include "platform/analytics/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <utility>

#include "platform/Log.h"

namespace quillo::platform {
namespace {

// With no '/' allowed and "." and ".." refused, a name cannot leave its folder; "a..b" still
// passes.
bool PlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Opens (making it when missing) each part of relative below dirFd, never through a link.
int OpenFolders(int dirFd, const std::string& relative) {
    // Works on a duplicate because each step closes the folder it leaves, while dirFd stays the
    // caller's. The caller must close the descriptor returned; -1 means failure.
    int current = dup(dirFd);
    std::size_t start = 0;
    while (current >= 0 && start < relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string part =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? relative.size() : slash + 1;
        if (part.empty()) continue;
        if (!PlainName(part)) {
            close(current);
            return -1;
        }
        // An existing entry is the usual case; if it is a link or not a folder, the openat below
        // fails and ends the loop with -1.
        if (mkdirat(current, part.c_str(), 0755) != 0 && errno != EEXIST) {
            close(current);
            return -1;
        }
        const int next = openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(current);
        current = next;
    }
    return current;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string root, std::string folder)
    : JsonLinesFile(std::move(root), std::move(folder), Options{}) {}

JsonLinesFile::JsonLinesFile(std::string root, std::string folder, Options options)
    : _root(std::move(root)), _folder(std::move(folder)), _options(std::move(options)) {
    if (_options.keep < 0) _options.keep = 0;
}

JsonLinesFile::~JsonLinesFile() {
    for (auto& [name, open] : _files)
        if (open.fd >= 0) close(open.fd);
    if (_dirFd >= 0) close(_dirFd);
}

bool JsonLinesFile::OpenFolder() {
    if (_dirFd >= 0) return true;
    if (_root.empty()) return false;
    // The result is ignored because the open below decides. Only the last level of the root is
    // made; its parent must exist.
    mkdir(_root.c_str(), 0755);
    const int rootFd = open(_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return false;
    _dirFd = OpenFolders(rootFd, _folder);
    close(rootFd);
    return _dirFd >= 0;
}

JsonLinesFile::Open* JsonLinesFile::OpenFile(const std::string& file) {
    auto it = _files.find(file);
    if (it != _files.end() && it->second.fd >= 0) return &it->second;
    if (!OpenFolder()) return nullptr;
    const int fd = openat(_dirFd, file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    // O_CREAT also opens an existing device or pipe, so anything but a regular file is turned away
    // here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    Open open;
    open.fd = fd;
    open.size = st.st_size;
    if (st.st_size > 0) {
        // A last line without its newline was cut short: the next line starts on a line of its own.
        char last = '\n';
        // The append descriptor is write-only, so the last byte is read through a second one. If
        // that fails, the file counts as ending in a whole line.
        const int reader = openat(_dirFd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (reader >= 0) {
            if (pread(reader, &last, 1, st.st_size - 1) != 1) last = '\n';
            close(reader);
        }
        open.needsNewline = last != '\n';
    }
    return &(_files[file] = open);
}

// With keep = 3, ".3" is deleted, ".2" becomes ".3", ".1" becomes ".2" and the file becomes ".1";
// going from the oldest down keeps a rename from overwriting a newer copy. Resetting the entry to
// fd -1 makes the next OpenFile begin a fresh file.
void JsonLinesFile::Rotate(const std::string& file, Open& open) {
    close(open.fd);
    open = Open{};
    if (_options.keep == 0) {
        unlinkat(_dirFd, file.c_str(), 0);
        return;
    }
    unlinkat(_dirFd, (file + "." + std::to_string(_options.keep)).c_str(), 0);
    for (int i = _options.keep - 1; i >= 1; --i) {
        const std::string from = file + "." + std::to_string(i);
        const std::string to = file + "." + std::to_string(i + 1);
        renameat(_dirFd, from.c_str(), _dirFd, to.c_str());
    }
    renameat(_dirFd, file.c_str(), _dirFd, (file + ".1").c_str());
}

ssize_t JsonLinesFile::Write(int fd, const void* data, std::size_t size) {
    if (_options.write) return _options.write(fd, data, size);
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

void JsonLinesFile::Drop(std::string_view why) {
    ++_dropped;
    if (_warned) return;
    _warned = true;
    Log::Warning(std::string("analytics: lines are dropped from now on (") + std::string(why) + ")");
}

bool JsonLinesFile::Append(std::string_view file, std::string_view line) {
    if (!PlainName(file)) {
        Drop("bad file name");
        return false;
    }
    const std::string name(file);
    Open* open = OpenFile(name);
    if (!open) {
        Drop("cannot open " + _folder + "/" + name + ": " + std::strerror(errno));
        return false;
    }
    std::string bytes;
    bytes.reserve(line.size() + 2);
    if (open->needsNewline) bytes += '\n';
    bytes.append(line);
    bytes += '\n';
    // At 1,048,500 bytes, a 100-byte line adds 101 and passes the default 1,048,576, so the file
    // rotates first. An empty file never rotates, so a line longer than the limit is still
    // written.
    if (open->size > 0 && static_cast<std::size_t>(open->size) + bytes.size() > _options.rotateBytes) {
        Rotate(name, *open);
        open = OpenFile(name);
        if (!open) {
            Drop("cannot open " + _folder + "/" + name + " after rotation");
            return false;
        }
        bytes.assign(line);
        bytes += '\n';
    }
    const ssize_t written = Write(open->fd, bytes.data(), bytes.size());
    if (written == static_cast<ssize_t>(bytes.size())) {
        open->size += written;
        open->needsNewline = false;
        return true;
    }
    if (written > 0) {
        // Part of the line got out: close it before the next one.
        open->size += written;
        open->needsNewline = true;
    }
    Drop(written < 0 && errno == ENOSPC ? "the disk is full"
                                        : std::string("write failed: ") + std::strerror(errno));
    return false;
}

}  // namespace quillo::platform
