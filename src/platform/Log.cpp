#include "platform/Log.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace quillo::platform {
namespace {
struct LogState {
    // Worker threads (file writes of the update) log too; the sink is called under this lock, and it
    // may log again.
    std::recursive_mutex mutex;
    bool enabled = true;
    bool console = true;
    Log::Sink sink;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) state.sink(type, message);
    if (!state.console) return;
    switch (type) {
        case LogType::Log:
            spdlog::info("{}", message);
            break;
        case LogType::Warning:
            spdlog::warn("{}", message);
            break;
        default:
            spdlog::error("{}", message);
            break;
    }
}

void Log::Info(std::string_view message) {
    if (State().enabled) Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    if (State().enabled) Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    if (State().enabled) Write(LogType::Error, message);
}
void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}
void Log::SetConsole(bool on) {
    State().console = on;
}

}  // namespace quillo::platform
