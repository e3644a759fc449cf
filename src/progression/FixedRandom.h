#pragma once
// A small deterministic random generator: the Park–Miller minimal standard generator with multiplier
// 48271, stepped by Schrage's method so that every intermediate value fits 32-bit signed arithmetic.
// For a state s with 0 < s < M one step gives (48271 * s) mod (2^31 - 1).

#include <cstdint>

namespace quillo {

class FixedRandom {
public:
    static constexpr std::int32_t A = 48271;
    static constexpr std::int32_t M = 2147483647;  // 2^31 - 1
    static constexpr std::int32_t Q = M / A;       // 44488
    static constexpr std::int32_t R = M % A;       // 3399

    // A negative seed is moved into range by adding M.
    explicit FixedRandom(std::int32_t seed);

    // A number in [min, max); min, without advancing, when the range is empty.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    std::int64_t Range(std::int64_t min, std::int64_t max);
    std::int64_t RandomInt(std::int64_t min, std::int64_t max) { return Range(min, max); }
    // Advances and returns the new state.
    std::int32_t RandomInt();
    // Maps a state into [min, max) without advancing; min when the range is empty.
    static std::int64_t ConvertState(std::int64_t state, std::int64_t min, std::int64_t max);

    std::int32_t State() const { return _currentState; }

private:
    void Next();

    std::int32_t _currentState;
};

}  // namespace quillo
