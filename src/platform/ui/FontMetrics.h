#pragma once
// How big text is. Sizes are in the units the text is laid out in (canvas units); a font size is the
// nominal em size in those units.

#include <memory>
#include <string>
#include <string_view>

namespace quillo::platform::ui {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one character.
    virtual float Advance(char32_t cp, int fontSize) const = 0;
    // Distance between the baselines of two lines at line spacing 1.
    virtual float LineHeight(int fontSize) const = 0;
    // Height above the baseline of the tallest characters.
    virtual float Ascent(int fontSize) const = 0;
    // Width of a run of UTF-8 text; the sum of the advances unless the font knows better (kerning).
    virtual float MeasureWidth(std::string_view utf8, int fontSize) const;
};

// Every narrow character is narrowFactor x the font size wide, every wide one (CJK) wideFactor x.
// Deterministic, for tests and headless runs.
class FixedWidthFontMetrics final : public FontMetrics {
public:
    FixedWidthFontMetrics(float narrowFactor = 0.5f, float wideFactor = 1.0f, float lineFactor = 1.0f,
                          float ascentFactor = 0.8f)
        : _narrow(narrowFactor), _wide(wideFactor), _line(lineFactor), _ascent(ascentFactor) {}
    float Advance(char32_t cp, int fontSize) const override;
    float LineHeight(int fontSize) const override { return _line * static_cast<float>(fontSize); }
    float Ascent(int fontSize) const override { return _ascent * static_cast<float>(fontSize); }

private:
    float _narrow, _wide, _line, _ascent;
};

// A TrueType or OpenType font (a collection's first face) measured through SDL2_ttf. Sizes are
// requested as point sizes at 72 dpi, so a font size is a pixel size.
class TtfFontMetrics final : public FontMetrics {
public:
    // Nothing (and the reason in error, when given) if the file cannot be opened as a font.
    static std::unique_ptr<TtfFontMetrics> Open(const std::string& path, std::string* error = nullptr);
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    float Advance(char32_t cp, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    float Ascent(int fontSize) const override;
    float MeasureWidth(std::string_view utf8, int fontSize) const override;
    // Whether the font has a glyph for the character.
    bool HasGlyph(char32_t cp) const;

    const std::string& path() const { return _path; }
    // The SDL2_ttf font (TTF_Font*) opened at this size, for a renderer that draws with the same font;
    // null when the size cannot be opened. Owned by this object.
    void* FontHandle(int fontSize) const;

    // The first CJK-capable font found among the usual system locations; empty when none is.
    static std::string DefaultFontPath();

private:
    struct Impl;
    explicit TtfFontMetrics(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> _impl;
    std::string _path;
};

}  // namespace quillo::platform::ui
