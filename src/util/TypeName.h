#pragma once
// Compile-time names of C++ types, taken from the compiler's function signature text.

#include <string_view>

namespace quillo {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view ExtractTypeName(std::string_view pretty) {
    // GCC: "... [with T = quillo::Foo; std::string_view = ...]"; Clang: "... [T = quillo::Foo]".
    constexpr std::string_view marker = "T = ";
    size_t start = pretty.find(marker);
    if (start == std::string_view::npos) return pretty;
    start += marker.size();
    size_t end = start;
    int depth = 0;
    for (; end < pretty.size(); ++end) {
        char c = pretty[end];
        if (c == '<' || c == '(' || c == '[') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ']' && depth-- == 0) break;
        if (c == ';' && depth == 0) break;
    }
    return pretty.substr(start, end - start);
}
}  // namespace detail

// The fully qualified name of T, for example "quillo::GameManager".
template <class T>
constexpr std::string_view TypeName() {
    return detail::ExtractTypeName(detail::RawTypeName<T>());
}

// T's name without its namespaces and enclosing classes, for example "GameManager".
template <class T>
constexpr std::string_view ShortTypeName() {
    std::string_view full = TypeName<T>();
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace quillo
