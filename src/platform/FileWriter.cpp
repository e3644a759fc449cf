/*
 * Writes and moves files by walking from a trusted root folder towards the target, one open
 * descriptor at a time, so that later calls name a file relative to a folder already checked.
 * OpenParentBelow validates the relative path and yields the last folder and the split parts;
 * CheckReplaceable then looks at what the target name holds before the file is written or renamed
 * there. WriteFileAt splits a whole path and passes it to WriteFileUnder. Steps report through
 * WriteOutcome, and a failure ends the operation at once.
 */
#include "platform/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"

namespace quillo::platform {
namespace {

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : _fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes the old descriptor before taking the new one, so the old one must no longer be
    // needed.
    void Reset(int fd = -1) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
    }
    int get() const { return _fd; }

private:
    int _fd;
};

// Empty parts are kept: "a//b" gives "a", "" and "b", which lets UsablePart refuse it. There is at
// least one part in the result, so parts.back() is valid for the callers.
std::vector<std::string> Parts(std::string_view relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = relative.find('/', start);
        parts.emplace_back(relative.substr(start, slash == relative.npos ? relative.npos : slash - start));
        if (slash == relative.npos) return parts;
        start = slash + 1;
    }
}

// A path ending in a slash has an empty last part, which would leave no file name to write.
bool UsablePart(const std::string& part) {
    return !part.empty() && part != ".";  // ".." and the rest are refused by IsInsidePath
}

WriteOutcome Failure(const std::string& path, const std::string& why) {
    return WriteOutcome{false, "write refused: " + path + ": " + why};
}

// Has to run before another call can change errno.
WriteOutcome FailureErrno(const std::string& path) {
    return Failure(path, std::strerror(errno));
}

// Checks relative and opens (making them when asked) the folders below root that lead to its last
// part, never following a link. On success dir holds the last folder and parts the split path.
WriteOutcome OpenParentBelow(const std::string& root, std::string_view relative, bool create, Fd& dir,
                             std::vector<std::string>& parts) {
    const std::string target = fs::Join(root, std::string(relative));
    if (!fs::IsInsidePath(relative)) return Failure(target, "not a path below its folder");
    parts = Parts(relative);
    for (const auto& part : parts)
        if (!UsablePart(part)) return Failure(target, "not a path below its folder");

    // open fails on an empty path, so an empty root becomes the current folder.
    const std::string base = root.empty() ? std::string(".") : root;
    if (create && !fs::CreateDirectories(base)) return Failure(target, "its folder cannot be made");
    dir.Reset(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return FailureErrno(target);

    // Every folder below the root: made when missing, and never followed when it is a link.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* name = parts[i].c_str();
        // EEXIST is fine here, since the openat that follows decides whether the existing entry is
        // a real folder.
        if (create && ::mkdirat(dir.get(), name, 0755) != 0 && errno != EEXIST) return FailureErrno(target);
        // Opened relative to the folder already held, so replacing a folder higher up with a link
        // cannot lead the walk elsewhere.
        const int next = ::openat(dir.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (errno == ELOOP || errno == ENOTDIR)
                return Failure(target, "\"" + parts[i] + "\" is a link or not a folder");
            return FailureErrno(target);
        }
        // next was opened through the old descriptor, which can be closed now. For "a/b/c.txt" dir
        // ends on b, and c.txt is left to the caller.
        dir.Reset(next);
    }
    return WriteOutcome{true, {}};
}

// Refuses a name in dir that exists as anything but a regular file.
WriteOutcome CheckReplaceable(int dir, const std::string& name, const std::string& target) {
    struct stat existing {};
    // A missing name passes, as there is nothing to replace. The link itself is examined and not
    // what it points to, so a link to a regular file is refused too.
    if (::fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISLNK(existing.st_mode) || !S_ISREG(existing.st_mode)))
        return Failure(target, S_ISLNK(existing.st_mode) ? "the file is a link" : "not a regular file");
    return WriteOutcome{true, {}};
}

}  // namespace

WriteOutcome WriteFileUnder(const std::string& root, std::string_view relative, std::string_view bytes) {
    const std::string target = fs::Join(root, std::string(relative));
    Fd dir;
    std::vector<std::string> parts;
    if (WriteOutcome opened = OpenParentBelow(root, relative, true, dir, parts); !opened.ok) return opened;

    const std::string& name = parts.back();
    if (WriteOutcome usable = CheckReplaceable(dir.get(), name, target); !usable.ok) return usable;

    // A fresh temporary name each time: a leftover or planted one is never opened.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    Fd file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        // For a.txt in process 42 the first name is ".a.txt.tmp.42.0". It lies in the target's own
        // folder because a rename cannot cross file systems.
        temp = "." + name + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        file.Reset(
            ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        // Only a name already taken leads to another try, with the next counter value.
        if (file.get() < 0 && errno != EEXIST) return FailureErrno(target);
    }
    if (file.get() < 0) return Failure(target, "no temporary file could be made");

    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, done becomes 4 and the next
        // round sends the other 6.
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before unlinkat, which may overwrite errno.
            const WriteOutcome failed = FailureErrno(target);
            ::unlinkat(dir.get(), temp.c_str(), 0);
            return failed;
        }
        done += static_cast<size_t>(n);
    }
    // The content is synced before the rename, so the final name does not come to stand for data
    // still missing from the disk. If fsync fails, the rename is not tried and the old file stays.
    if (::fsync(file.get()) != 0 || ::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
        const WriteOutcome failed = FailureErrno(target);
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return failed;
    }
    ::fsync(dir.get());  // the rename itself reaches the disk
    return WriteOutcome{true, {}};
}

WriteOutcome MoveFileUnder(const std::string& root, std::string_view from, std::string_view to) {
    const std::string source = fs::Join(root, std::string(from));
    const std::string target = fs::Join(root, std::string(to));
    Fd fromDir, toDir;
    std::vector<std::string> fromParts, toParts;
    // The source's folders are not created, so a missing one fails here before anything is made
    // for the target.
    if (WriteOutcome opened = OpenParentBelow(root, from, false, fromDir, fromParts); !opened.ok)
        return opened;
    if (WriteOutcome opened = OpenParentBelow(root, to, true, toDir, toParts); !opened.ok) return opened;
    const std::string& fromName = fromParts.back();
    const std::string& toName = toParts.back();
    struct stat moving {};
    if (::fstatat(fromDir.get(), fromName.c_str(), &moving, AT_SYMLINK_NOFOLLOW) != 0)
        return FailureErrno(source);
    // A link at the source was examined as a link, so this test refuses it as well.
    if (!S_ISREG(moving.st_mode)) return Failure(source, "not a regular file");
    if (WriteOutcome usable = CheckReplaceable(toDir.get(), toName, target); !usable.ok) return usable;
    // Both names are resolved from the held descriptors, so the rename acts in the very folders
    // that were checked.
    if (::renameat(fromDir.get(), fromName.c_str(), toDir.get(), toName.c_str()) != 0)
        return FailureErrno(target);
    ::fsync(toDir.get());
    return WriteOutcome{true, {}};
}

// "shots/a.png" splits into root "shots" and relative "a.png", and "/a.png" into root "/" and
// "a.png". A path ending in a slash leaves an empty relative part, which IsInsidePath refuses.
WriteOutcome WriteFileAt(const std::string& path, std::string_view bytes) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return WriteFileUnder(".", path, bytes);
    return WriteFileUnder(slash == 0 ? "/" : path.substr(0, slash), std::string_view(path).substr(slash + 1),
                          bytes);
}

}  // namespace quillo::platform
