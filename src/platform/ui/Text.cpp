/*
 * Holds a label's text and layout settings and passes them to the layout functions on request. The
 * setters clean or refuse bad values where needed, return early when nothing changes, and
 * otherwise store the value and call Touch. Layouts and sizes are worked out anew on each call,
 * not kept.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui {

void Text::SetText(std::string_view text) {
    std::string clean = utf8::Sanitize(text);
    // Compared after cleaning because _text holds the cleaned form; raw malformed input would look
    // like a change every time.
    if (clean == _text) return;
    _text = std::move(clean);
    Touch();
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == _settings.fontSize) return;
    _settings.fontSize = size;
    Touch();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == _settings.alignment) return;
    _settings.alignment = alignment;
    Touch();
}

void Text::SetHorizontalOverflow(HorizontalOverflow overflow) {
    if (overflow == _settings.horizontalOverflow) return;
    _settings.horizontalOverflow = overflow;
    Touch();
}

void Text::SetVerticalOverflow(VerticalOverflow overflow) {
    if (overflow == _settings.verticalOverflow) return;
    _settings.verticalOverflow = overflow;
    Touch();
}

void Text::SetLineSpacing(float spacing) {
    // NaN never equals itself, so without the finite test it would be stored and spoil the height
    // in PreferredSize.
    if (!std::isfinite(spacing) || spacing == _settings.lineSpacing) return;
    _settings.lineSpacing = spacing;
    Touch();
}

const FontMetrics& Text::metrics() const {
    if (UIRoot* root = UIRoot::Find(scene())) return root->fontMetrics();
    return _fallbackMetrics;
}

TextLayout Text::Layout(const FontMetrics& metrics) const {
    return LayoutText(_text, rectTransform().rect(), _settings, metrics);
}

TextLayout Text::Layout() const {
    return Layout(metrics());
}

glm::vec2 Text::PreferredSize(const FontMetrics& metrics) const {
    const auto lines = BreakLines(_text, -1.0f, _settings.fontSize, metrics);
    float widest = 0.0f;
    for (const auto& line : lines)
        widest = std::max(widest, line.width);
    // Spacing scales the last line too: three lines of height 20 at spacing 1.5 give 90.
    return {widest, metrics.LineHeight(_settings.fontSize) * _settings.lineSpacing *
                        static_cast<float>(lines.size())};
}

}  // namespace quillo::platform::ui
