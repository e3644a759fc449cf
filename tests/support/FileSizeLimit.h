#pragma once
// A disk that is full for the files this process writes: while it lives, no file grows past the limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so a write fails instead of ending the process). Lift() or the
// destructor makes room again.

#include <signal.h>
#include <sys/resource.h>

namespace quillo::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limitBytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = limitBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void Lift() {
        if (_lifted) return;
        _lifted = true;
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _saved{};
    sighandler_t _previousHandler = SIG_DFL;
    bool _lifted = false;
};

}  // namespace quillo::test
