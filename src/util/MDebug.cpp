/*
 * Builds the marked-up text of debug entries for the platform log and keeps a stopwatch in the
 * game context. The coloured variants run Message for the markup, then Write, where Entry puts the
 * "#" prefix on. LogError skips both steps and hands its text over unchanged, while Assert uses
 * Entry without the markup and then throws. The three Watch methods share one Stopwatch, so
 * overlapping timings add to the same total.
 */
#include "util/MDebug.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
using platform::LogType;

struct Stopwatch {
    bool running = false;
    double startedAt = 0.0;  // real-time seconds when it last started
    double total = 0.0;      // seconds run before that
};

double RealtimeNow() {
    return GameContext::Current().Runtime().clock().RealtimeSinceStartup();
}

std::string Entry(std::string_view tag, std::string_view text) {
    std::string out;
    // The 2 covers both "#" signs of a tagged entry: "Warning" and "x" need 7 + 1 + 2 = 10
    // characters.
    out.reserve(tag.size() + text.size() + 2);
    out.push_back('#');
    if (!tag.empty()) {
        out.append(tag);
        out.push_back('#');
    }
    out.append(text);
    return out;
}
}  // namespace

const char* MDebug::ColorName(Color color) {
    switch (color) {
        case Color::green:
            return "green";
        case Color::black:
            return "black";
        case Color::blue:
            return "blue";
        case Color::cyan:
            return "cyan";
        case Color::white:
            return "white";
        case Color::yellow:
            return "yellow";
        case Color::red:
            return "red";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "white";
}

std::string MDebug::Message(std::string_view message, Color color, bool bold, bool italic) {
    std::string out = "<color=";
    out.append(ColorName(color)).append(">").append(message).append("</color>");
    // Bold wraps first, so both flags give "<i><b><color=red>x</color></b></i>".
    if (bold) out = "<b>" + out + "</b>";
    if (italic) out = "<i>" + out + "</i>";
    return out;
}

void MDebug::Write(std::string_view tag, std::string_view text) {
    platform::Log::Write(LogType::Log, Entry(tag, text));
}

void MDebug::Log(std::string_view message, Color color) {
    Write({}, Message(message, color));
}

void MDebug::Log(std::string_view tag, std::string_view message, Color color) {
    Write(tag, Message(message, color));
}

void MDebug::LogBold(std::string_view message, Color color) {
    Write({}, Message(message, color, true, false));
}

void MDebug::LogItalic(std::string_view message, Color color) {
    Write({}, Message(message, color, false, true));
}

void MDebug::LogBoldItalic(std::string_view message, Color color) {
    Write({}, Message(message, color, true, true));
}

void MDebug::LogError(std::string_view message) {
    platform::Log::Write(LogType::Error, message);
}

void MDebug::LogWarning(std::string_view message) {
    Write("Warning", Message(message, Color::yellow));
}

void MDebug::Assert(bool condition, std::string_view message) {
    if (condition) return;
    // The log entry and the exception carry this same text, prefix included.
    std::string text = Entry("Assert", message);
    platform::Log::Write(LogType::Assert, text);
    throw AssertionFailed(text);
}

void MDebug::WatchStart() {
    Stopwatch& watch = GameContext::Current().Get<Stopwatch>();
    // A running watch keeps its start time; setting it again would lose the seconds run since
    // then.
    if (watch.running) return;
    watch.running = true;
    watch.startedAt = RealtimeNow();
}

void MDebug::WatchRStart() {
    Stopwatch& watch = GameContext::Current().Get<Stopwatch>();
    watch.total = 0.0;
    watch.running = true;
    watch.startedAt = RealtimeNow();
}

double MDebug::WatchEnd() {
    Stopwatch& watch = GameContext::Current().Get<Stopwatch>();
    if (watch.running) {
        // Runs from 10.0 to 10.5 and from 20.0 to 20.25 make a total of 0.75, returned as 750.0. A
        // stopped watch skips this, so a repeated WatchEnd returns the same figure.
        watch.total += RealtimeNow() - watch.startedAt;
        watch.running = false;
    }
    return watch.total * 1000.0;
}

}  // namespace quillo
