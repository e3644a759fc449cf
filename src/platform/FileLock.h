#pragma once
// An advisory lock on a file, held while the object lives: two processes (or two holders in one
// process) never hold the same lock file at once. The file is created if missing and left behind.

#include <memory>
#include <string>

namespace quillo::platform::fs {

class FileLock {
public:
    // The lock, or null when someone else holds it (or the file cannot be opened).
    static std::unique_ptr<FileLock> TryAcquire(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace quillo::platform::fs
