#pragma once
// Records what reaches a logger while it lives, with that logger's console silenced and its general
// switch on; restores the logger's sink and switches afterwards. Without a logger named it records the
// one the Log facade reaches when it is made (the game context's runtime log), or binds a logger of its
// own when none is bound. A capture must not outlive the logger it records (a runtime's log goes with
// its runtime).

#include <memory>
#include <optional>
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

    LogCapture() : LogCapture(platform::Log::Current()) {}
    explicit LogCapture(platform::Logger& log) : LogCapture(&log) {}
    ~LogCapture() {
        _log->SetSink(std::move(_previous));
        _log->SetEnabled(_wasEnabled);
        _log->SetConsole(_hadConsole);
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
    explicit LogCapture(platform::Logger* log) {
        if (!log) {
            _own = std::make_unique<platform::Logger>();
            _scope.emplace(*_own);
            log = _own.get();
        }
        _log = log;
        _wasEnabled = log->Enabled();
        _hadConsole = log->Console();
        log->SetConsole(false);
        log->SetEnabled(true);
        _previous = log->SetSink([this](platform::LogType type, std::string_view text) {
            entries.push_back({type, std::string(text)});
        });
    }

    std::unique_ptr<platform::Logger> _own;  // only when no logger was bound
    std::optional<platform::LogScope> _scope;
    platform::Logger* _log = nullptr;
    platform::Logger::Sink _previous;
    bool _wasEnabled = true;
    bool _hadConsole = true;
};

}  // namespace quillo::test
