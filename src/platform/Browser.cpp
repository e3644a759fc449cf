#include "platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace quillo::platform {

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool DesktopBrowser::OpenUrl(std::string_view url) {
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

bool RecordingBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    _opened.emplace_back(url);
    Log::Info("browser: open " + std::string(url));
    return true;
}

}  // namespace quillo::platform
