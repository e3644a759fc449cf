#pragma once
// Opening a web page in the system browser. Only http and https addresses are opened. On the desktop the
// address goes to xdg-open as one argument of its own (no shell); in the browser build it opens in a new
// tab. The recording form keeps the addresses it was asked to open, for tests and scripted runs.

#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False when the address is refused or the browser could not be started.
    virtual bool OpenUrl(std::string_view url) = 0;
};

// Whether an address is one the browser may be given: http:// or https://, followed by a host, and no
// control characters or spaces.
bool IsWebAddress(std::string_view url);

class SystemBrowser final : public IBrowser {
public:
    // On the desktop, the program started with the address as its only argument.
    explicit SystemBrowser(std::string program = "xdg-open") : _program(std::move(program)) {}
    bool OpenUrl(std::string_view url) override;

private:
    [[maybe_unused]] std::string _program;  // the desktop launcher
};

class RecordingBrowser final : public IBrowser {
public:
    bool OpenUrl(std::string_view url) override;
    const std::vector<std::string>& opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

}  // namespace quillo::platform
