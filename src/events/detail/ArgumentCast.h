#pragma once
// How a named-event argument reaches a handler parameter of type P. Numbers follow the usual
// widening rules (a whole number is accepted where a floating-point one is expected, and a whole
// number fits a narrower integer parameter only if its value does); a text goes to std::string or
// std::string_view; an enumeration takes its own type or a whole number; everything else must be held
// with exactly the parameter's type. A value that does not fit throws EventArgumentError.

#include <any>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "events/EventValue.h"
#include "events/TypeName.h"

namespace quillo {

// An emitted value does not fit the handler's parameter.
class EventArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace detail {

[[noreturn]] void ThrowArgumentMismatch(std::string_view key, std::size_t index, const EventValue& value,
                                        std::string_view expected);

// Whether the whole number v is a value of the integer type D.
template <class D>
constexpr bool FitsIn(std::int64_t v) {
    if constexpr (std::is_signed_v<D>) {
        return v >= static_cast<std::int64_t>(std::numeric_limits<D>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<D>::max());
    } else {
        return v >= 0 &&
               static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<D>::max());
    }
}

template <class P>
using ParamType = std::remove_cvref_t<P>;

// A parameter is taken by value or by const reference.
template <class P>
inline constexpr bool kAcceptedParam =
    !std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>> || std::is_rvalue_reference_v<P>;

template <class D>
decltype(auto) ArgumentAs(const EventValue& value, std::string_view key, std::size_t index) {
    const auto& storage = value.storage();
    if constexpr (std::is_same_v<D, EventValue>) {
        return (value);
    } else if constexpr (std::is_same_v<D, bool>) {
        if (const bool* b = std::get_if<bool>(&storage)) return static_cast<bool>(*b);
        ThrowArgumentMismatch(key, index, value, "bool");
    } else if constexpr (std::is_integral_v<D>) {
        if (const int* i = std::get_if<int>(&storage)) {
            if (FitsIn<D>(*i)) return static_cast<D>(*i);
        } else if (const std::int64_t* l = std::get_if<std::int64_t>(&storage)) {
            if (FitsIn<D>(*l)) return static_cast<D>(*l);
        } else if (const std::any* a = std::get_if<std::any>(&storage)) {
            if (const D* exact = std::any_cast<D>(a)) return static_cast<D>(*exact);
        }
        ThrowArgumentMismatch(key, index, value, DottedTypeName<D>());
    } else if constexpr (std::is_floating_point_v<D>) {
        if (const float* f = std::get_if<float>(&storage)) return static_cast<D>(*f);
        if (const double* d = std::get_if<double>(&storage)) return static_cast<D>(*d);
        if (const int* i = std::get_if<int>(&storage)) return static_cast<D>(*i);
        if (const std::int64_t* l = std::get_if<std::int64_t>(&storage)) return static_cast<D>(*l);
        ThrowArgumentMismatch(key, index, value, DottedTypeName<D>());
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (const std::string* s = std::get_if<std::string>(&storage))
            return static_cast<const std::string&>(*s);
        ThrowArgumentMismatch(key, index, value, "text");
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        if (const std::string* s = std::get_if<std::string>(&storage)) return std::string_view(*s);
        ThrowArgumentMismatch(key, index, value, "text");
    } else if constexpr (std::is_enum_v<D>) {
        if (const std::any* a = std::get_if<std::any>(&storage)) {
            if (const D* exact = std::any_cast<D>(a)) return static_cast<D>(*exact);
        } else if (const int* i = std::get_if<int>(&storage)) {
            if (FitsIn<std::underlying_type_t<D>>(*i)) return static_cast<D>(*i);
        } else if (const std::int64_t* l = std::get_if<std::int64_t>(&storage)) {
            if (FitsIn<std::underlying_type_t<D>>(*l)) return static_cast<D>(*l);
        }
        ThrowArgumentMismatch(key, index, value, DottedTypeName<D>());
    } else if constexpr (std::is_pointer_v<D>) {
        if (std::holds_alternative<std::monostate>(storage)) return static_cast<D>(nullptr);
        if (const std::any* a = std::get_if<std::any>(&storage)) {
            if (const D* exact = std::any_cast<D>(a)) return static_cast<D>(*exact);
            using Mutable = std::add_pointer_t<std::remove_const_t<std::remove_pointer_t<D>>>;
            if constexpr (!std::is_same_v<Mutable, D>) {
                if (const Mutable* m = std::any_cast<Mutable>(a)) return static_cast<D>(*m);
            }
        }
        ThrowArgumentMismatch(key, index, value, DottedTypeName<D>());
    } else {
        if (const std::any* a = std::get_if<std::any>(&storage)) {
            if (const D* exact = std::any_cast<D>(a)) return static_cast<const D&>(*exact);
        }
        ThrowArgumentMismatch(key, index, value, DottedTypeName<D>());
    }
}

}  // namespace detail
}  // namespace quillo
