#include "platform/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace quillo::fchars::portable {
namespace {

// printf's %g chooses scientific notation by the precision; the standard's shortest form chooses
// whichever of fixed and scientific is shorter, preferring fixed on a tie.
std::string Shortest(double value, bool single) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    int precision = 1;
    for (; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        const double back = std::strtod(buffer, nullptr);
        if (single ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
    }
    // buffer holds d.ddde±XX with `precision` significant digits.
    std::string sci = buffer;
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    int exponent = std::atoi(sci.c_str() + e + 1);
    // Scientific form as the standard writes it: no trailing zeros, at least two exponent digits.
    std::string digits;
    bool negative = mantissa[0] == '-';
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string scientific = negative ? "-" : "";
    scientific += digits[0];
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;
    // The same digits in fixed notation.
    std::string fixed = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent >= 0) {
        if (exponent + 1 >= n) {
            // Of the texts of that length the one nearest the value: its exact integer digits.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
            fixed += whole;
        } else {
            fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::to_chars_result Write(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What strtod takes and the standard does not: blanks, a plus sign, hexadecimal.
    if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last);
    const bool hex =
        text.size() > static_cast<size_t>(p - first) + 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (hex) {
        // The standard reads the leading zero and stops at the x.
        value = p != first ? -T(0) : T(0);
        return {p + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) < sizeof(double)) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Write(first, last, Shortest(value, false));
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Write(first, last, Shortest(static_cast<double>(value), true));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

}  // namespace quillo::fchars::portable
