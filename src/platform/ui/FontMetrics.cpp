/*
 * Adds up advances to get a text's width; the fixed-width font scales a factor by the font size,
 * and line breaks take no width.
 */
#include "platform/ui/FontMetrics.h"

#include "platform/ui/Utf8.h"

namespace quillo::platform::ui {

float FontMetrics::MeasureWidth(std::string_view text, int fontSize) const {
    float width = 0.0f;
    size_t pos = 0;
    while (pos < text.size())
        width += Advance(utf8::Next(text, pos), fontSize);
    return width;
}

float FixedWidthFontMetrics::Advance(char32_t cp, int fontSize) const {
    if (cp == U'\n' || cp == U'\r') return 0.0f;
    return (utf8::IsWide(cp) ? _wide : _narrow) * static_cast<float>(fontSize);
}

}  // namespace quillo::platform::ui
