#pragma once
// UTF-8 helpers for the UI: decoding, validation, codepoint offsets and the character classes that text
// layout and the text input need.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo::platform::ui::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the codepoint starting at byte `pos` and moves `pos` past it. A malformed sequence (bad lead
// byte, missing continuation, overlong form, surrogate, beyond U+10FFFF) yields U+FFFD and moves by one
// byte.
char32_t Next(std::string_view text, size_t& pos);
// Appends the encoding of cp (U+FFFD for values that are not scalar values).
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

bool IsValid(std::string_view text);
// The text with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);
// Number of codepoints (malformed bytes count one each).
size_t Length(std::string_view text);
// Byte offset of codepoint `index`; the text's size when index is at or past the end.
size_t ByteOffset(std::string_view text, size_t index);
// Number of codepoints in the first `bytes` bytes.
size_t IndexOfByte(std::string_view text, size_t bytes);

// East Asian wide and fullwidth characters (CJK ideographs, kana, hangul, fullwidth forms).
bool IsWide(char32_t cp);
// Characters a line may break before and after without a space: the wide ones.
bool IsBreakableAnywhere(char32_t cp);
// Closing punctuation that must not start a line (",", ".", "。", "」", ...).
bool IsNoBreakBefore(char32_t cp);
// Opening punctuation that must not end a line ("(", "「", ...).
bool IsNoBreakAfter(char32_t cp);
bool IsSpace(char32_t cp);
// C0 and C1 control characters and DEL.
bool IsControl(char32_t cp);

}  // namespace quillo::platform::ui::utf8
