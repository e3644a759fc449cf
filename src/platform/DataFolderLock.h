#pragma once
// One writer per data folder: the game holds an exclusive lock on a lock file in its data folder for
// as long as it runs (flock; the system drops it when the process ends, however it ends), so a second
// game on the same folder can refuse to start instead of writing over the first one's progress. Tools
// that only read the folder do not take it.

#include <string>

namespace quillo::platform {

class DataFolderLock {
public:
    enum class State {
        Held,  // this process holds the folder
        HeldByAnother,
        Unavailable,  // no lock file could be made or opened (a read-only folder): nothing to hold
    };

    // The lock file inside the data folder.
    static constexpr const char* kFileName = "quillo.lock";

    // Takes the lock of dataDir without waiting, creating the folder when needed.
    static DataFolderLock Acquire(const std::string& dataDir);

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return _state; }
    bool held() const { return _state == State::Held; }
    // What went wrong when the lock is not held.
    const std::string& error() const { return _error; }
    // Lets the lock go now.
    void Release();

private:
    int _fd = -1;
    State _state = State::Unavailable;
    std::string _error;
};

}  // namespace quillo::platform
