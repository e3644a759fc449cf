#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui {

namespace {

constexpr float kWidthSlack = 1e-3f;  // rounding noise when a line exactly fills the width

bool BreakAllowedBetween(char32_t prev, char32_t cur) {
    if (utf8::IsSpace(cur)) return false;  // spaces stay at the end of the line they follow
    if (utf8::IsSpace(prev)) return true;
    if (utf8::IsNoBreakBefore(cur) || utf8::IsNoBreakAfter(prev)) return false;
    return utf8::IsBreakableAnywhere(prev) || utf8::IsBreakableAnywhere(cur);
}

// Breaks one paragraph (no "\n" inside) of text[begin, end) into lines.
void BreakParagraph(std::string_view text, size_t begin, size_t end, float maxWidth, int fontSize,
                    const FontMetrics& metrics, std::vector<TextLine>& out) {
    auto emit = [&](size_t b, size_t e) {
        TextLine line;
        line.begin = b;
        line.end = e;
        line.width = metrics.MeasureWidth(text.substr(b, e - b), fontSize);
        out.push_back(line);
    };
    if (maxWidth < 0.0f) {
        emit(begin, end);
        return;
    }

    size_t lineStart = begin;
    float width = 0.0f;         // advances from lineStart to the current position
    size_t contentEnd = begin;  // end of the last non-space character of the line
    bool hasContent = false;
    // The last place the line may break: where the next line would start, where this one would end, and
    // the width up to there.
    size_t breakAt = begin;
    size_t breakEnd = begin;
    float breakWidth = 0.0f;
    char32_t prev = 0;

    size_t pos = begin;
    while (pos < end) {
        const size_t at = pos;
        const char32_t cp = utf8::Next(text, pos);
        const float advance = metrics.Advance(cp, fontSize);
        if (hasContent && BreakAllowedBetween(prev, cp)) {
            breakAt = at;
            breakEnd = contentEnd;
            breakWidth = width;
        }
        if (!utf8::IsSpace(cp)) {
            while (hasContent && width + advance > maxWidth + kWidthSlack) {
                if (breakAt > lineStart) {
                    emit(lineStart, breakEnd);
                    width -= breakWidth;
                    lineStart = breakAt;
                } else {
                    // One word wider than the line: break inside it.
                    emit(lineStart, contentEnd);
                    width = 0.0f;
                    lineStart = at;
                }
                breakAt = lineStart;
                // What moved down ends with a non-space character (a break right after a space would
                // have been taken at this character), so the content end stays where it was.
                hasContent = at > lineStart;
            }
            hasContent = true;
            contentEnd = pos;
        }
        width += advance;
        prev = cp;
    }
    emit(lineStart, hasContent ? contentEnd : lineStart);
}

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, int fontSize,
                                 const FontMetrics& metrics) {
    std::vector<TextLine> lines;
    size_t begin = 0;
    while (true) {
        size_t nl = text.find('\n', begin);
        const bool last = nl == std::string_view::npos;
        size_t end = last ? text.size() : nl;
        size_t trimmed = end;
        if (trimmed > begin && text[trimmed - 1] == '\r') --trimmed;
        BreakParagraph(text, begin, trimmed, maxWidth, fontSize, metrics, lines);
        if (last) break;
        begin = nl + 1;
    }
    return lines;
}

TextLayout LayoutText(std::string_view text, const Rect& rect, const TextSettings& settings,
                      const FontMetrics& metrics) {
    TextLayout layout;
    const int size = std::max(1, settings.fontSize);
    const bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    layout.lines = BreakLines(text, wrap ? std::max(0.0f, rect.width) : -1.0f, size, metrics);
    layout.lineHeight = metrics.LineHeight(size) * settings.lineSpacing;
    layout.ascent = metrics.Ascent(size);
    const float pitch = layout.lineHeight;

    if (settings.verticalOverflow == VerticalOverflow::Truncate && pitch > 0.0f) {
        const auto fits = static_cast<size_t>(std::max(0.0f, std::floor(rect.height / pitch + 1e-4f)));
        if (layout.lines.size() > fits) {
            layout.lines.resize(fits);
            layout.truncated = true;
        }
    }

    float widest = 0.0f;
    for (const auto& line : layout.lines)
        widest = std::max(widest, line.width);
    const float blockHeight = pitch * static_cast<float>(layout.lines.size());
    layout.size = {widest, blockHeight};

    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.yMin() + blockHeight;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        float x = rect.xMin();
        if (column == 1) x = rect.center().x - line.width * 0.5f;
        if (column == 2) x = rect.xMax() - line.width;
        line.origin = {x, top - layout.ascent - pitch * static_cast<float>(i)};
    }
    return layout;
}

}  // namespace quillo::platform::ui
