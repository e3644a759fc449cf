#include "economy/AnalyticsSeam.h"

#include <exception>

#include "util/MDebug.h"
#include "util/Singleton.h"

namespace quillo {

void AnalyticsSeam::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    Singleton<AnalyticsSeam>::Instance().sink = std::move(sink);
}

IAnalyticsSink* AnalyticsSeam::Sink() {
    return Singleton<AnalyticsSeam>::Instance().sink.get();
}

void AnalyticsSeam::Send(const AnalyticsEvent& event) {
    // A sink may replace itself while sending; keep this one alive for the call.
    std::shared_ptr<IAnalyticsSink> sink = Singleton<AnalyticsSeam>::Instance().sink;
    if (!sink) return;
    try {
        sink->Send(event);
    } catch (const std::exception& e) {
        MDebug::LogError("analytics event " + event.name + " failed: " + e.what());
    } catch (...) {
        MDebug::LogError("analytics event " + event.name + " failed");
    }
}

}  // namespace quillo
