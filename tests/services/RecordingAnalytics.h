#pragma once
// Keeps every analytics record with its stream, for tests to read back.

#include <string>
#include <vector>

#include "services/AnalyticsRecorder.h"

namespace quillo::test {

class RecordingAnalytics final : public IAnalyticsRecorder {
public:
    struct Entry {
        AnalyticsStream stream;
        std::string type;
        AnalyticsEvent event;
    };
    void Record(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event) override {
        entries.push_back({stream, std::string(type), event});
    }
    // The names of the events (not user properties nor timers) sent to stream, in order.
    std::vector<std::string> Names(AnalyticsStream stream) const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            if (e.stream == stream && e.type == record_type::kEvent) out.push_back(e.event.name);
        return out;
    }
    const AnalyticsEvent* Last(AnalyticsStream stream, const std::string& name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->stream == stream && it->type == record_type::kEvent && it->event.name == name)
                return &it->event;
        return nullptr;
    }

    std::vector<Entry> entries;
};

}  // namespace quillo::test
