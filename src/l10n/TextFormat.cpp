/*
 * Fills numbered items in one pass over the format; inserted arguments are not scanned again, so
 * braces inside them stay as they are.
 */
#include "l10n/TextFormat.h"

#include <cctype>

namespace quillo {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // Builds the index digit by digit: "{12}" gives 1, then 1 * 10 + 2 = 12.
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                index = index * 10 + static_cast<size_t>(format[j++] - '0');
            // An item that fails this test falls through and is copied character by character, so
            // "{7}" with two arguments stays "{7}".
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace quillo
