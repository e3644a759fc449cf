#pragma once
// Floating-point to_chars / from_chars. The browser build's C++ library has only the integer forms, so
// there the portable versions below (printf and strtod in the "C" locale, which is the only locale the
// browser build has) stand in; elsewhere these forward to the standard ones. The portable versions are
// compiled everywhere so that the tests hold them to the standard's results.

#include <charconv>

namespace quillo::fchars {

namespace portable {
// The shortest text that reads back as value, like std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// Reads a number as std::from_chars(first, last, value) does with chars_format::general: no leading
// blanks, no '+', no hexadecimal; value is kept on an error.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

#ifdef __EMSCRIPTEN__
inline std::to_chars_result ToChars(char* first, char* last, double value) {
    return portable::ToChars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return portable::FromChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return portable::FromChars(first, last, value);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace quillo::fchars
