#pragma once
// Records what reaches the platform log while it lives, with the console silenced; restores the
// previous sink and the general logging switch afterwards.

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace quillo::test {

class LogCapture {
public:
    struct Entry {
        platform::LogType type;
        std::string text;
    };

    LogCapture() : _wasEnabled(platform::Log::Enabled()) {
        platform::Log::SetConsole(false);
        platform::Log::SetEnabled(true);
        _previous = platform::Log::SetSink([this](platform::LogType type, std::string_view text) {
            entries.push_back({type, std::string(text)});
        });
    }
    ~LogCapture() {
        platform::Log::SetSink(std::move(_previous));
        platform::Log::SetEnabled(_wasEnabled);
        platform::Log::SetConsole(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.text);
        return out;
    }

    std::vector<Entry> entries;

private:
    platform::Log::Sink _previous;
    bool _wasEnabled;
};

}  // namespace quillo::test
