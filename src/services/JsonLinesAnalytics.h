#pragma once
// The desktop's analytics services: one JSON-lines file a stream, <data>/analytics/<stream>.jsonl,
// each line {"ts","seq","type","name","params"} (ts the wall-clock time in UTC, seq counting the
// records of this run across the streams). See platform/analytics/JsonLinesFile.h for rotation, cut
// lines and a full disk.

#include <cstdint>
#include <memory>
#include <string>

#include "services/AnalyticsRecorder.h"

namespace quillo {

namespace platform {
class Clock;
class JsonLinesFile;
}  // namespace platform

// One record as its line (without the newline). Bytes that are not UTF-8 become U+FFFD; a float that
// is not a number (or is infinite) is written as null.
std::string AnalyticsLine(std::int64_t unixMillis, std::uint64_t seq, std::string_view type,
                          const AnalyticsEvent& event);

// "2026-12-24T23:52:14.123Z".
std::string UtcStamp(std::int64_t unixMillis);

class JsonLinesAnalytics final : public IAnalyticsRecorder {
public:
    JsonLinesAnalytics(const std::string& dataDir, platform::Clock& clock);
    ~JsonLinesAnalytics() override;

    void Record(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event) override;

private:
    std::unique_ptr<platform::JsonLinesFile> _file;
    platform::Clock& _clock;
    std::uint64_t _seq = 0;
};

}  // namespace quillo
