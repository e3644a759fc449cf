/*
 * Passes messages to a logger's sink and then to spdlog. The facade forwards to the logger bound
 * on the calling thread, or straight to the console when none is bound. The level methods test the
 * general switch before they call Write, which does not look at it.
 */
#include "platform/Log.h"

#include <spdlog/spdlog.h>

namespace quillo::platform {
namespace {

// Which logger the facade reaches: a pointer only, each runtime keeps its own state.
thread_local Logger* t_bound = nullptr;

void WriteConsole(LogType type, std::string_view message) {
    switch (type) {
        case LogType::Log:
            spdlog::info("{}", message);
            break;
        case LogType::Warning:
            spdlog::warn("{}", message);
            break;
        // Errors, asserts and exceptions all go out at spdlog's error level.
        default:
            spdlog::error("{}", message);
            break;
    }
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
    // Reached only by a value that is none of the enumerators.
    return "Log";
}

Logger::~Logger() {
    if (t_bound == this) t_bound = nullptr;
}

void Logger::Write(LogType type, std::string_view message) {
    // The sink gets the message even when the console is silenced.
    if (_sink) _sink(type, message);
    if (_console) WriteConsole(type, message);
}

void Logger::Info(std::string_view message) {
    if (_enabled) Write(LogType::Log, message);
}
void Logger::Warning(std::string_view message) {
    if (_enabled) Write(LogType::Warning, message);
}
void Logger::Error(std::string_view message) {
    if (_enabled) Write(LogType::Error, message);
}

Logger::Sink Logger::SetSink(Sink sink) {
    Sink previous = std::move(_sink);
    _sink = std::move(sink);
    return previous;
}

void Log::Write(LogType type, std::string_view message) {
    if (t_bound)
        t_bound->Write(type, message);
    else
        WriteConsole(type, message);
}
void Log::Info(std::string_view message) {
    if (Enabled()) Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    if (Enabled()) Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    if (Enabled()) Write(LogType::Error, message);
}
bool Log::Enabled() {
    // No bound logger counts as enabled, so facade messages still reach the console.
    return !t_bound || t_bound->Enabled();
}

Logger* Log::Current() {
    return t_bound;
}

Logger* Log::Bind(Logger* logger) {
    // Handing back the earlier binding is what lets scopes nest: each one restores what it
    // replaced.
    Logger* previous = t_bound;
    t_bound = logger;
    return previous;
}

}  // namespace quillo::platform
