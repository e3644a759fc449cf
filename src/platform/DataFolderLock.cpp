/*
 * Takes and gives back an exclusive flock on a file in a data folder. Acquire opens the file,
 * tries the lock without blocking and returns an object whose state tells the outcome. The lock
 * lasts as long as the descriptor that object owns: moving hands the descriptor on, and Release or
 * the destructor closes it.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quillo::platform {

DataFolderLock DataFolderLock::Acquire(const std::string& dataDir) {
    DataFolderLock lock;
    // A failure to make the folder is not reported on its own; it shows when the open below fails.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    // A planted link must not make the game create or lock a file elsewhere.
    lock._fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // In a folder that cannot be written an existing lock file still serves: flock needs no write access.
    if (lock._fd < 0 && (errno == EROFS || errno == EACCES))
        lock._fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock._fd < 0) {
        lock._error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = flock(lock._fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        lock._state = State::Held;
        return lock;
    }
    // Saved before close, which may change errno.
    const int err = errno;
    close(lock._fd);
    lock._fd = -1;
    if (err == EWOULDBLOCK) {
        lock._state = State::HeldByAnother;
        lock._error = "another process holds " + path;
    } else {
        lock._error = "cannot lock " + path + ": " + std::strerror(err);
    }
    return lock;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

// The source is left with -1, so its destructor does not close the descriptor that is now owned
// here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _state(std::exchange(other._state, State::Unavailable)),
      _error(std::move(other._error)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
        _state = std::exchange(other._state, State::Unavailable);
        _error = std::move(other._error);
    }
    return *this;
}

void DataFolderLock::Release() {
    // Closing drops the flock as well; a second call finds -1 and closes nothing.
    if (_fd >= 0) close(_fd);
    _fd = -1;
    if (_state == State::Held) _state = State::Unavailable;
}

}  // namespace quillo::platform
