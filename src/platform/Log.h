#pragma once
// The platform log. Everything the game writes goes through here; spdlog does the writing.
// Tests install a sink to read what was logged.

#include <functional>
#include <string>
#include <string_view>

namespace quillo::platform {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

class Log {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    // General game logging; off when the game switched it off at start-up.
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Straight to the handler, whatever the general switch says (the debug facade uses it).
    static void Write(LogType type, std::string_view message);

    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Replaces the extra sink (empty function removes it). Returns the previous one.
    static Sink SetSink(Sink sink);
    // Silences the console output (tests keep their output readable).
    static void SetConsole(bool on);
};

}  // namespace quillo::platform
