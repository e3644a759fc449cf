/*
 * Guards a file by an exclusive flock, taken without waiting and tied to a descriptor that the
 * returned object closes when destroyed.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace quillo::platform::fs {

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::string& path) {
    const std::string folder = Parent(path);
    if (!folder.empty() && !CreateDirectories(folder)) return nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
}

}  // namespace quillo::platform::fs
