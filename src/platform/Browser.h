#pragma once
// Opening a web page in the system browser. The desktop form hands the address to xdg-open as one
// argument of its own (no shell); only http and https addresses are opened. The recording form keeps
// the addresses it was asked to open, for tests and scripted runs.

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

class DesktopBrowser final : public IBrowser {
public:
    // The program started with the address as its only argument.
    explicit DesktopBrowser(std::string program = "xdg-open") : _program(std::move(program)) {}
    bool OpenUrl(std::string_view url) override;

private:
    std::string _program;
};

class RecordingBrowser final : public IBrowser {
public:
    bool OpenUrl(std::string_view url) override;
    const std::vector<std::string>& opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

}  // namespace quillo::platform
