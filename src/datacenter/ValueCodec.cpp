/*
 * Converts numbers to and from the text used for stored entries. The parsers trim the text, deal
 * with its sign, require the number to fill the rest, and return nothing on a mismatch, which lets
 * the codecs fall back to zero. DoubleText gives the special values fixed names that ParseDouble
 * recognises, and a float is widened through its own shortest text.
 */
#include "datacenter/ValueCodec.h"
#include "platform/FloatChars.h"

#include <charconv>
#include <cmath>

namespace quillo {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but no plus, so the plus is removed here; without the
    // second check "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Text left over, as in "12x", or a value outside int64 is a failure, not a partial result.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = fchars::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The one allowed sign is already gone, so "--1" and a lone "-" both stop here.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    if (EqualsIgnoreCase(text, "NaN")) return std::nan("");
    if (EqualsIgnoreCase(text, "Infinity") || text == "\u221e") {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // Only plain decimal notation: from_chars alone would also take "inf" or "nan(...)".
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    auto [end, ec] = fchars::FromChars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: too small gives zero, too large infinity.
        const size_t e = text.find_first_of("eE");
        // With an exponent, its sign decides: "1e-400" becomes 0 and "1e400" infinity. Without
        // one, a leading 0 or dot selects the zero result.
        const bool tiny = e != std::string_view::npos ? (e + 1 < text.size() && text[e + 1] == '-')
                                                      : text.front() == '0' || text.front() == '.';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // Negating last also covers the out-of-range results, so "-1e400" gives negative infinity.
    return negative ? -value : value;
}

double FloatAsShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto [end, ec] = fchars::ToChars(buffer, buffer + sizeof buffer, value);
    double wide = static_cast<double>(value);
    // Parsing the float's shortest digits as a double yields the double for that text, not the
    // float's exact binary value.
    fchars::FromChars(buffer, end, wide);
    return wide;
}

}  // namespace quillo
