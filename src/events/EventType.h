#pragma once
// A stable identity for an event class: the address of one constant descriptor per type. Handler lists
// and pool stacks are found by it.

#include <string_view>
#include <typeinfo>

#include "events/TypeName.h"

namespace quillo {

struct EventType {
    const std::type_info& info;
    std::string_view name;
};

template <class X>
inline constexpr EventType kEventType{typeid(X), DottedTypeName<X>()};

template <class X>
constexpr const EventType& EventTypeOf() {
    return kEventType<X>;
}

}  // namespace quillo
