/*
 * Checks web addresses and keeps a list of those that pass.
 */
#include "platform/Browser.h"

#include "platform/Log.h"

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
        // As a signed char, a byte from 0x80 up would be negative and refused as a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool RecordingBrowser::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    _opened.emplace_back(url);
    Log::Info("browser: open " + std::string(url));
    return true;
}

}  // namespace quillo::platform
