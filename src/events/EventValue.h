#pragma once
// One argument of a named event: nothing, a bool, a whole number, a floating-point number, a text, or
// any other value (an enumeration, a pointer, a record) kept with its exact type.
//
//     EventMgr::Emit("TrackUpdateItem", {PropID::Track, oldCount, newCount, place});

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace quillo {

class EventValue {
public:
    using Storage =
        std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, std::any>;

    EventValue() noexcept = default;
    EventValue(std::nullptr_t) noexcept {}
    EventValue(std::monostate) noexcept {}
    EventValue(bool value) : _storage(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) EventValue(I value) : _storage(FromIntegral(value)) {}
    EventValue(float value) : _storage(value) {}
    EventValue(double value) : _storage(value) {}
    EventValue(const char* text) : _storage(std::string(text ? text : "")) {}
    EventValue(std::string text) : _storage(std::move(text)) {}
    EventValue(std::string_view text) : _storage(std::string(text)) {}
    EventValue(std::any value) : _storage(std::move(value)) {}
    // Anything else is kept as it is, with its type.
    template <class T>
    requires(!std::is_arithmetic_v<std::remove_cvref_t<T>> && !std::is_convertible_v<T, std::string_view> &&
             !std::is_same_v<std::remove_cvref_t<T>, EventValue> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::any> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::monostate> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t> &&
             std::is_copy_constructible_v<std::remove_cvref_t<T>>) EventValue(T&& value)
        : _storage(std::any(std::forward<T>(value))) {}

    const Storage& storage() const { return _storage; }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_storage); }

    template <class T>
    const T* GetIf() const {
        return std::get_if<T>(&_storage);
    }

    // What the value holds, for messages: "int", "text", "empty", or the held type's name.
    std::string Describe() const;

private:
    template <class I>
    static Storage FromIntegral(I value) {
        if constexpr (sizeof(I) < sizeof(int) || (sizeof(I) == sizeof(int) && std::is_signed_v<I>)) {
            return Storage(std::in_place_type<int>, static_cast<int>(value));
        } else if constexpr (std::is_signed_v<I> || sizeof(I) < sizeof(std::int64_t)) {
            return Storage(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
        } else {
            // An unsigned 64-bit count is a whole number only while it fits.
            if (value <= static_cast<I>(std::numeric_limits<std::int64_t>::max())) {
                return Storage(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
            }
            return Storage(std::in_place_type<std::any>, value);
        }
    }

    Storage _storage;
};

}  // namespace quillo
