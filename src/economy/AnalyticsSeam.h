#pragma once
// Where the economy and level selection hand their analytics events. The analytics module installs a
// sink when it starts (and adds the common and chapter attributes to every event it sends); until then,
// and in tests that install none, events go nowhere. Tests install a recording sink.
//
// The seam belongs to the current game context.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quillo {

using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;

    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

struct AnalyticsEvent {
    std::string name;                    // "Deduct_Energy"
    std::vector<AnalyticsParam> params;  // in the order they were given

    // The value of a parameter, or null.
    const AnalyticsValue* Find(const std::string& param) const {
        for (const AnalyticsParam& p : params) {
            if (p.name == param) return &p.value;
        }
        return nullptr;
    }
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

class AnalyticsSeam {
public:
    // Replaces the sink of the current context (null removes it).
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
    static IAnalyticsSink* Sink();

    // Hands the event to the sink; nothing without one. A sink that throws is logged and the caller
    // carries on: analytics never stops the game.
    static void Send(const AnalyticsEvent& event);

    // The context's instance (made on first use).
    std::shared_ptr<IAnalyticsSink> sink;
};

}  // namespace quillo
