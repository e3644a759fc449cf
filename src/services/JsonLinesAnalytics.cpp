/*
 * Turns analytics events into single lines of JSON and appends them to the file of their stream.
 * Record stamps the event with the clock's time and the next sequence number, AnalyticsLine builds
 * the text, and StreamName chooses the file.
 */
#include "services/JsonLinesAnalytics.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/Clock.h"
#include "platform/analytics/JsonLinesFile.h"

namespace quillo {

std::string_view StreamName(AnalyticsStream stream) {
    switch (stream) {
        case AnalyticsStream::Product:
            return "product";
        case AnalyticsStream::Attribution:
            return "attribution";
        case AnalyticsStream::App:
            return "app";
        case AnalyticsStream::Social:
            return "social";
    }
    // Reached only by a value outside the enumerators above.
    return "product";
}

std::string UtcStamp(std::int64_t unixMillis) {
    // Whole seconds go through the calendar and the rest is printed as three digits: 1500 gives
    // 1970-01-01T00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(unixMillis % 1000));
    return text;
}

std::string AnalyticsLine(std::int64_t unixMillis, std::uint64_t seq, std::string_view type,
                          const AnalyticsEvent& event) {
    // The ordered kind keeps parameters in the order they were added; plain nlohmann::json would
    // sort them by key.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : event.params) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, double>) {
                    if (std::isfinite(v))
                        params[p.name] = v;
                    else
                        params[p.name] = nullptr;
                } else {
                    params[p.name] = v;
                }
            },
            p.value);
    }
    nlohmann::ordered_json line = {
        {"ts", UtcStamp(unixMillis)}, {"seq", seq}, {"type", type}, {"name", event.name}, {"params", params}};
    // Indent -1 keeps the record on one line, as the format needs. Without the replace handler,
    // dump would throw on bytes that are not UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& dataDir, platform::Clock& clock)
    : _file(std::make_unique<platform::JsonLinesFile>(dataDir, "analytics")), _clock(clock) {}

// Defined here because the header only declares JsonLinesFile, and unique_ptr needs the full type
// to delete it.
JsonLinesAnalytics::~JsonLinesAnalytics() = default;

void JsonLinesAnalytics::Record(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event) {
    // Raised before use, so the first record is 1. The streams share the count, so one file alone
    // can show gaps.
    const std::string line = AnalyticsLine(_clock.UnixMillis(), ++_seq, type, event);
    _file->Append(std::string(StreamName(stream)) + ".jsonl", line);
}

}  // namespace quillo
