#pragma once
// Composite formatting: "{0}", "{1}", … in a format text are replaced by the arguments' texts;
// "{{" and "}}" stand for braces. An item without an argument is left as it is.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillo {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

// The text of one argument: texts as they are, numbers in their plain decimal form.
template <class T>
std::string ArgText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        static_assert(std::is_floating_point_v<T>, "a text, a bool or a number");
        std::string text = std::to_string(value);
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
}

template <class... A>
std::vector<std::string> ArgTexts(const A&... args) {
    return {ArgText(args)...};
}

}  // namespace quillo
