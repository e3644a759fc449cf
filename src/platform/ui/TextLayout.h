#pragma once
// Breaking text into lines and placing the lines in a rectangle.
//
// Lines break at "\n", and, when wrapping, at spaces and around wide (CJK) characters; closing
// punctuation stays with the character before it and opening punctuation with the one after. A word wider
// than the line is broken between characters. Spaces at a wrap are dropped.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Geometry.h"

namespace quillo::platform::ui {

class FontMetrics;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextLine {
    size_t begin = 0;  // byte range of the line's text (without the break)
    size_t end = 0;
    float width = 0.0f;
    glm::vec2 origin{0.0f};  // left end of the baseline, in the rect's space (y up)
};

struct TextSettings {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;  // baseline to baseline
    float ascent = 0.0f;
    glm::vec2 size{0.0f};    // widest line, height of all lines
    bool truncated = false;  // lines were dropped because they did not fit

    std::string_view LineText(std::string_view text, size_t line) const {
        return text.substr(lines[line].begin, lines[line].end - lines[line].begin);
    }
};

// The lines of text, wrapped to maxWidth (no wrapping when maxWidth < 0).
std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, int fontSize,
                                 const FontMetrics& metrics);

// Lays out text in rect: breaks the lines, drops those that do not fit (when truncating) and places them
// by the alignment.
TextLayout LayoutText(std::string_view text, const Rect& rect, const TextSettings& settings,
                      const FontMetrics& metrics);

}  // namespace quillo::platform::ui
