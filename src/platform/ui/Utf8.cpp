/*
 * Decodes, encodes and classifies UTF-8 text for layout and text input. Next is the base: it reads
 * one code point and moves the position on, and validation, repair, counting and index conversion
 * are loops around it. Malformed input never stops these loops, because Next reports a replacement
 * character and moves on by one byte. The classification functions at the end supply the rules for
 * line breaking.
 */
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui::utf8 {

// pos must be below text.size(), as the lead byte is read unchecked. On return pos has moved by
// one to four bytes.
char32_t Next(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t extra;
    char32_t cp;
    char32_t min;
    // The lead byte gives the number of continuation bytes and the top bits of the code point. min
    // is the smallest value that needs this length.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte, or a lead byte of 0xF8 and above.
        ++pos;
        return kReplacement;
    }
    // With 2 bytes left and extra = 2, 0 + 2 >= 2 holds: the third byte is not there.
    if (pos + extra >= text.size()) {  // the sequence runs past the end
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i <= extra; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 80 would decode to 0, below 0x80), values past the Unicode range
    // and UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    // Values that UTF-8 cannot represent are replaced, so what is appended is well formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC takes this branch and becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

bool IsValid(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        if (Next(text, pos) == kReplacement) {
            // A literal U+FFFD is three bytes long; a malformed byte moves by one.
            if (pos - start != 3) return false;
        }
    }
    return true;
}

// Valid text is copied unchanged. Otherwise each malformed byte turns into a three-byte
// replacement, so the result can be longer than the input and byte offsets into the original no
// longer apply.
std::string Sanitize(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    size_t pos = 0;
    while (pos < text.size())
        Append(out, Next(text, pos));
    return out;
}

// Counts code points, not bytes or visible characters: a letter followed by a combining accent
// counts as two.
size_t Length(std::string_view text) {
    size_t pos = 0;
    size_t count = 0;
    while (pos < text.size()) {
        Next(text, pos);
        ++count;
    }
    return count;
}

// An index past the last character gives text.size(). In "aéb", index 2 gives byte 3, because é
// takes two bytes.
size_t ByteOffset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i)
        Next(text, pos);
    return pos;
}

// Reverses ByteOffset at character boundaries. An offset inside a character counts that character
// as well: in "aé", byte 2 gives 2.
size_t IndexOfByte(std::string_view text, size_t bytes) {
    size_t pos = 0;
    size_t count = 0;
    while (pos < text.size() && pos < bytes) {
        Next(text, pos);
        ++count;
    }
    return count;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
           (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||    // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||    // fullwidth forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||    // fullwidth signs
           (c >= 0x1F300 && c <= 0x1F64F) ||  // pictographs, emoticons
           (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions B and beyond
}

bool IsBreakableAnywhere(char32_t c) {
    // U+3000 lies in a wide range but is a space, and line breaking handles spaces by their own
    // rule.
    return IsWide(c) && !IsSpace(c);
}

// Characters that must not start a line. The ASCII marks matter too: after a wide character a
// break would otherwise be allowed in front of a comma.
bool IsNoBreakBefore(char32_t c) {
    switch (c) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'；':
        case U'：':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'》':
        case U'〉':
        case U'ー':
        case U'…':
        case U'・':
        case U'”':
        case U'’':
        case U'～':
            return true;
        default:
            return false;
    }
}

// Opening brackets and quotes, which must not be left at the end of a line.
bool IsNoBreakAfter(char32_t c) {
    switch (c) {
        case U'(':
        case U'[':
        case U'{':
        case U'（':
        case U'「':
        case U'『':
        case U'【':
        case U'〔':
        case U'《':
        case U'〈':
        case U'“':
        case U'‘':
            return true;
        default:
            return false;
    }
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0;
}

bool IsControl(char32_t c) {
    // Tab and line breaks count as control characters here, although IsSpace accepts tab as well.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace quillo::platform::ui::utf8
