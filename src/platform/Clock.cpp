/*
 * Reads elapsed time from the steady clock and the date from the system clock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace quillo::platform {
namespace {
int64_t SteadyNanos() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : _startNanos(SteadyNanos()) {}

double RealClock::RealtimeSinceStartup() const {
    // Subtracts as integers before converting, so no nanoseconds are lost to rounding in large
    // values.
    return static_cast<double>(SteadyNanos() - _startNanos) * 1e-9;
}

int64_t RealClock::UnixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quillo::platform
