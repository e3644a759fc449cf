#pragma once
// The fully qualified name of a type as the game writes it in keys: namespaces and classes joined by
// dots ("quillo.MainSceneBottomView"). Worked out at compile time from the compiler's own spelling of
// the type, so it costs nothing at run time and needs no registration.

#include <array>
#include <cstddef>
#include <string_view>

#if !defined(__GNUC__) && !defined(__clang__)
#error "TypeName needs __PRETTY_FUNCTION__ (GCC or Clang)"
#endif

namespace quillo {
namespace detail::dotted {

template <class T>
constexpr std::string_view PrettyFunctionOf() {
    return __PRETTY_FUNCTION__;
}

// GCC: "... PrettyFunctionOf() [with T = quillo::Foo; std::string_view = ...]"
// Clang: "... PrettyFunctionOf() [T = quillo::Foo]"
constexpr std::string_view ExtractTypeName(std::string_view pretty) {
    constexpr std::string_view marker = "T = ";
    const std::size_t start = pretty.find(marker) + marker.size();
    std::size_t end = pretty.find(';', start);
    if (end == std::string_view::npos) end = pretty.size() - 1;  // the closing ']'
    return pretty.substr(start, end - start);
}

constexpr std::size_t DottedLength(std::string_view name) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size(); ++i, ++length) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') ++i;
    }
    return length;
}

template <std::size_t N>
constexpr std::array<char, N + 1> Dotted(std::string_view name) {
    std::array<char, N + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out[o++] = '.';
            ++i;
        } else {
            out[o++] = name[i];
        }
    }
    out[o] = '\0';
    return out;
}

template <class T>
struct Storage {
    static constexpr std::string_view raw = ExtractTypeName(PrettyFunctionOf<T>());
    static constexpr std::size_t length = DottedLength(raw);
    static constexpr std::array<char, length + 1> text = Dotted<length>(raw);
};

}  // namespace detail::dotted

// "quillo.MainSceneBottomView" for quillo::MainSceneBottomView. Null-terminated. (util/TypeName.h has
// the C++ spelling, "quillo::MainSceneBottomView".)
template <class T>
constexpr std::string_view DottedTypeName() {
    return {detail::dotted::Storage<T>::text.data(), detail::dotted::Storage<T>::length};
}

}  // namespace quillo
