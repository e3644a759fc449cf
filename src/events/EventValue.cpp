/*
 * Labels the content of a value and builds the error for an argument that does not fit a handler's
 * parameter. The casts in ArgumentCast.h end in ThrowArgumentMismatch, which asks Describe for the
 * label. Only a filled std::any needs its type name demangled.
 */
#include "events/EventValue.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "events/detail/ArgumentCast.h"

namespace quillo {
namespace {

std::string Demangled(const char* name) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. On failure the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace

std::string EventValue::Describe() const {
    struct Describer {
        std::string operator()(std::monostate) const { return "empty"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(int) const { return "int"; }
        std::string operator()(std::int64_t) const { return "int64"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "text"; }
        std::string operator()(const std::any& a) const {
            return a.has_value() ? Demangled(a.type().name()) : "empty any";
        }
    };
    return std::visit(Describer{}, _storage);
}

namespace detail {

void ThrowArgumentMismatch(std::string_view key, std::size_t index, const EventValue& value,
                           std::string_view expected) {
    // The index counts from 0 but the message from 1: a text at index 1 of "TrackUpdateItem" for
    // an int parameter gives: argument 2 of "TrackUpdateItem" is text, the handler takes int.
    throw EventArgumentError("argument " + std::to_string(index + 1) + " of \"" + std::string(key) +
                             "\" is " + value.Describe() + ", the handler takes " + std::string(expected));
}

}  // namespace detail
}  // namespace quillo
