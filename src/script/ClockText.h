#pragma once
// The wall-clock time a script run starts at, written as the player's clock shows it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillo {

// "yyyyMMddHHmmss" in local time to Unix milliseconds; none for another form or a date the calendar does
// not have (a 30 February, an hour 24).
std::optional<int64_t> ParseClockText(std::string_view text);

}  // namespace quillo
