#pragma once
// Texts of enumeration members and of dictionary keys.
//
// An enumeration gets member names by declaring, in its own namespace and right after it, a table and
// a lookup function that argument-dependent lookup finds:
//
//     enum class PropID : int32_t { Money = 0, Energy = 1, Star = 2, Track = 3 };
//     inline constexpr EnumMember<PropID> kPropIDMembers[] = {
//         {PropID::Money, "Money"}, {PropID::Energy, "Energy"}, {PropID::Star, "Star"}, {PropID::Track,
//         "Track"}};
//     constexpr std::span<const EnumMember<PropID>> EnumMembers(PropID) { return kPropIDMembers; }
//
// An enumeration without such a table is written and read as its number.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillo {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMembers(e) } -> std::convertible_to<std::span<const EnumMember<E>>>;
};

// A decimal integer: optional white space around it and an optional sign; nothing else.
std::optional<int64_t> ParseInt64(std::string_view text);

template <std::integral T>
std::optional<T> ParseInteger(std::string_view text) {
    std::optional<int64_t> wide = ParseInt64(text);
    if (!wide) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        if (*wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            *wide > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
    } else {
        if (*wide < 0 ||
            static_cast<uint64_t>(*wide) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
    }
    return static_cast<T>(*wide);
}

template <std::integral T>
std::string IntegerText(T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The member name of value; empty when the enumeration has no names or value has none.
template <class E>
requires std::is_enum_v<E> std::optional<std::string_view> EnumMemberName(E value) {
    if constexpr (NamedEnum<E>) {
        for (const EnumMember<E>& m : EnumMembers(value)) {
            if (m.value == value) return m.name;
        }
    }
    return std::nullopt;
}

// The member of that name (names are matched exactly).
template <class E>
requires std::is_enum_v<E> std::optional<E> EnumFromMemberName(std::string_view name) {
    if constexpr (NamedEnum<E>) {
        for (const EnumMember<E>& m : EnumMembers(E{})) {
            if (m.name == name) return m.value;
        }
    }
    return std::nullopt;
}

// The text of a dictionary key: a number in decimal, an enumeration value by its member name (in
// decimal when it has none), a text as it is.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        if (auto name = EnumMemberName(key)) return std::string(*name);
        return IntegerText(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_same_v<K, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_integral_v<K>) {
        return IntegerText(key);
    } else {
        static_assert(std::is_convertible_v<const K&, std::string_view>, "unsupported dictionary key type");
        return std::string(std::string_view(key));
    }
}

// The key that KeyText would write as text: also accepts the decimal form of an enumeration value.
template <class K>
std::optional<K> KeyFromText(std::string_view text) {
    if constexpr (std::is_enum_v<K>) {
        if (auto member = EnumFromMemberName<K>(text)) return member;
        if (auto number = ParseInteger<std::underlying_type_t<K>>(text)) return static_cast<K>(*number);
        return std::nullopt;
    } else if constexpr (std::is_same_v<K, bool>) {
        if (text == "True" || text == "true") return true;
        if (text == "False" || text == "false") return false;
        return std::nullopt;
    } else if constexpr (std::is_integral_v<K>) {
        return ParseInteger<K>(text);
    } else {
        return K(std::string(text));
    }
}

}  // namespace quillo
