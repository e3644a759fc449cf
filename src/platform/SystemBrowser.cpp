#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/Browser.h"
#include "platform/Log.h"

extern char** environ;

namespace quillo::platform {

bool SystemBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("browser: not a web address, not opened");
        return false;
    }
    std::string program = _program;
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("browser: " + program + " could not be started: " + std::strerror(error));
        return false;
    }
    // The launcher hands the address on and exits; it is reaped off the main thread so that neither a
    // frame waits for it nor a finished child stays behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace quillo::platform
