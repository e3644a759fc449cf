#pragma once
// The debug logging facade. Entries go straight to the platform log handler with their log type, so
// they are written even while the game's general logging is switched off. Entry texts are "#" + text,
// or "#" + tag + "#" + text with a tag.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillo {

class MDebug {
public:
    enum class Color { green = 0, black = 1, blue = 2, cyan = 3, white = 4, yellow = 5, red = 6 };

    // Raised by Assert when its condition is false.
    class AssertionFailed : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    static const char* ColorName(Color color);
    // "<color={0}>{1}</color>" with the colour name and the message, then wrapped in "<b>" "</b>" when
    // bold and in "<i>" "</i>" when italic.
    static std::string Message(std::string_view message, Color color, bool bold = false, bool italic = false);

    static void Log(std::string_view message, Color color = Color::green);
    static void Log(std::string_view tag, std::string_view message, Color color = Color::green);
    static void LogBold(std::string_view message, Color color = Color::green);
    static void LogItalic(std::string_view message, Color color = Color::green);
    static void LogBoldItalic(std::string_view message, Color color = Color::green);
    // An error entry with the plain text.
    static void LogError(std::string_view message);
    // A normal entry "#Warning#" followed by the message in yellow.
    static void LogWarning(std::string_view message);
    // When condition is false: an assert entry "#Assert#" + message, then AssertionFailed is thrown.
    static void Assert(bool condition, std::string_view message = {});
    // Titles are for reading the code; nothing is written.
    static void LogTitle(std::string_view /*title*/) {}

    // A stopwatch on the runtime's real-time clock. WatchStart starts or resumes it, WatchRStart resets
    // and starts it, WatchEnd stops it and returns the milliseconds it has run in total.
    static void WatchStart();
    static void WatchRStart();
    static double WatchEnd();

    // Writes "#" + text (or "#" + tag + "#" + text) as a normal entry; the structured dumps use it.
    static void Write(std::string_view tag, std::string_view text);
};

}  // namespace quillo
