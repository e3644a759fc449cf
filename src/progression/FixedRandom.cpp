#include "progression/FixedRandom.h"

namespace quillo {

FixedRandom::FixedRandom(std::int32_t seed) : _currentState(seed < 0 ? seed + M : seed) {}

void FixedRandom::Next() {
    // Schrage: A * s = A * (Q * hi + lo) and A * Q = M - R, so A * s mod M = A * lo - R * hi (+ M).
    // Both products stay below 2^31 for any state in [0, M].
    const std::int32_t hi = _currentState / Q;
    const std::int32_t lo = _currentState - hi * Q;
    std::int32_t state = A * lo - R * hi;
    if (state < 1) state += M;
    _currentState = state;
}

std::int32_t FixedRandom::RandomInt() {
    Next();
    return _currentState;
}

std::int32_t FixedRandom::Range(std::int32_t min, std::int32_t max) {
    const std::int64_t d = static_cast<std::int64_t>(max) - min;
    if (d < 1) return min;
    Next();
    return static_cast<std::int32_t>(min + _currentState % d);
}

std::int64_t FixedRandom::Range(std::int64_t min, std::int64_t max) {
    if (max <= min) return min;
    Next();
    return ConvertState(_currentState, min, max);
}

std::int64_t FixedRandom::ConvertState(std::int64_t state, std::int64_t min, std::int64_t max) {
    if (max <= min) return min;
    // The width can exceed the int64 range; unsigned arithmetic keeps it exact.
    const std::uint64_t d = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    std::uint64_t offset;
    if (state >= 0) {
        offset = static_cast<std::uint64_t>(state) % d;
    } else {
        // A negative state still lands inside the range.
        const std::uint64_t back = (0 - static_cast<std::uint64_t>(state)) % d;
        offset = back == 0 ? 0 : d - back;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + offset);
}

}  // namespace quillo
