#pragma once
// Helpers over lists (std::vector) that the game uses by name.

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include "util/GameRandom.h"

namespace quillo::ListExtend {

// The last or first element, or none for an empty list.
template <class T>
std::optional<T> Last(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
}
template <class T>
std::optional<T> First(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.front();
}
// The element at index, or none outside the list.
template <class T, class I>
std::optional<T> TryGet(const std::vector<T>& list, I index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(index)];
}
// Removes and returns the last element, or none for an empty list.
template <class T>
std::optional<T> Pop(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    T value = std::move(list.back());
    list.pop_back();
    return value;
}
// Appends value unless the list already holds it; true when appended.
template <class T>
bool AddUnique(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    list.push_back(value);
    return true;
}
// A random element, or none for an empty list.
template <class T>
std::optional<T> Random(const std::vector<T>& list, GameRandom& random = GameRandom::Current()) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(random.Range(0, static_cast<int64_t>(list.size()) - 1))];
}
template <class T>
void Shuffle(std::vector<T>& list, GameRandom& random = GameRandom::Current()) {
    std::shuffle(list.begin(), list.end(), random.engine());
}

// A weighted draw: r is drawn in [0, sum of weights) and the result is the first index whose running
// sum exceeds r, so each index is drawn in proportion to its weight and a weight of 0 (or less, which
// counts as 0) is never drawn. 0 for an empty list or when every weight is 0.
template <class W>
requires std::is_arithmetic_v<W> size_t Weight(const std::vector<W>& weights,
                                               GameRandom& random = GameRandom::Current()) {
    using Sum = std::conditional_t<std::is_integral_v<W>, long long, double>;
    Sum sum = 0;
    for (W w : weights)
        if (w > 0) sum += static_cast<Sum>(w);
    if (!(sum > 0)) return 0;
    Sum r;
    if constexpr (std::is_integral_v<W>)
        r = random.Range(0, sum - 1);
    else
        r = random.RangeReal(0.0, sum);
    Sum running = 0;
    size_t last = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        running += static_cast<Sum>(weights[i]);
        last = i;
        if (running > r) return i;
    }
    return last;  // rounding of a floating-point sum
}

}  // namespace quillo::ListExtend
