#pragma once
// The four analytics services the game reports to, as one recorder: the product analytics (events,
// timed events, user properties), the attribution service, the app analytics and the social service
// (bare app events). The desktop writes each stream to a JSON-lines file of its own; tests record.

#include <cstdint>
#include <string_view>

#include "economy/AnalyticsSeam.h"

namespace quillo {

enum class AnalyticsStream : std::uint8_t { Product, Attribution, App, Social };

// "product", "attribution", "app", "social": the stream's file name without ".jsonl".
std::string_view StreamName(AnalyticsStream stream);

// What a record is: an event, a timed event's start, or a user-property change.
namespace record_type {
inline constexpr std::string_view kEvent = "event";
inline constexpr std::string_view kTimeEvent = "time_event";
inline constexpr std::string_view kUserSet = "user_set";
inline constexpr std::string_view kUserSetOnce = "user_set_once";
inline constexpr std::string_view kUserAdd = "user_add";
}  // namespace record_type

class IAnalyticsRecorder {
public:
    virtual ~IAnalyticsRecorder() = default;
    virtual void Record(AnalyticsStream stream, std::string_view type, const AnalyticsEvent& event) = 0;
};

}  // namespace quillo
