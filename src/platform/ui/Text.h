#pragma once
// A UTF-8 label in its rect, with outline and shadow effects as components beside it.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace quillo::platform::ui {

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    // Malformed UTF-8 is replaced by U+FFFD.
    void SetText(std::string_view text);
    int fontSize() const { return _settings.fontSize; }
    void SetFontSize(int size);  // at least 1
    TextAnchor alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalOverflow horizontalOverflow() const { return _settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow verticalOverflow() const { return _settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow overflow);
    float lineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    const TextSettings& settings() const { return _settings; }

    // The text laid out in the rect, with the given metrics or the UI root's.
    TextLayout Layout(const FontMetrics& metrics) const;
    TextLayout Layout() const;
    // The size of the text unwrapped.
    glm::vec2 PreferredSize(const FontMetrics& metrics) const;

    // The UI root's metrics, or a fixed-width stand-in when there is no UI root.
    const FontMetrics& metrics() const;

private:
    std::string _text;
    TextSettings _settings;
    FixedWidthFontMetrics _fallbackMetrics;
};

// Effects drawn behind a graphic (in practice a text): a shadow is one offset copy in the effect colour,
// an outline four copies offset diagonally by the distance.
class GraphicEffect : public Component {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    // Multiply the effect colour's opacity by the graphic's.
    bool useGraphicAlpha = true;
};

class Shadow final : public GraphicEffect {};
class Outline final : public GraphicEffect {};

}  // namespace quillo::platform::ui
