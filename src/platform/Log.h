#pragma once
// The platform log. Everything the game writes goes through here; spdlog does the writing.
//
// Each runtime owns a Logger: its general switch, its console switch and its extra sink, so two
// runtimes in one process never hear each other. Code that knows its runtime writes to runtime.log();
// code that does not (the file helpers, the preference store, game code) writes through the Log facade,
// which reaches the logger bound on the calling thread: the game context's runtime, or a runtime while
// it runs a frame. With no logger bound the facade writes to the console only.

#include <functional>
#include <string>
#include <string_view>

namespace quillo::platform {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

class Logger {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    Logger() = default;
    // A logger that goes away while bound leaves the facade with no logger, never a dangling one.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // General game logging; off when the game switched it off at start-up.
    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Error(std::string_view message);

    // Straight to the sink and the console, whatever the general switch says (the debug facade uses it).
    void Write(LogType type, std::string_view message);

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

    // Replaces the extra sink (empty function removes it). Returns the previous one.
    Sink SetSink(Sink sink);
    // Silences the console output (tests and tools keep their output readable).
    void SetConsole(bool on) { _console = on; }
    bool Console() const { return _console; }

private:
    bool _enabled = true;
    bool _console = true;
    Sink _sink;
};

// Writes to the logger bound on this thread (see above).
class Log {
public:
    using Sink = Logger::Sink;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message);
    static bool Enabled();

    // The bound logger, or null.
    static Logger* Current();
    // Binds logger (null unbinds) and returns the one bound before.
    static Logger* Bind(Logger* logger);
};

// Binds a logger for the scope's lifetime and then restores the one bound before.
class LogScope {
public:
    explicit LogScope(Logger& logger) : _previous(Log::Bind(&logger)) {}
    ~LogScope() { Log::Bind(_previous); }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    Logger* _previous;
};

}  // namespace quillo::platform
