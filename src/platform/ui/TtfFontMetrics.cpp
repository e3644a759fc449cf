/*
 * Measures text with SDL_ttf so that layout can work from a real font file. Open checks the path,
 * starts the font engine and proves that the file loads before it hands out an object. Queries
 * then get a TTF_Font for the wanted size through Impl::At, which opens it on first use and keeps
 * it. Advance also keeps its results per size and character. Const queries write to these caches,
 * so concurrent calls on one object need a lock around them.
 */
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/FileSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Utf8.h"

namespace quillo::platform::ui {

namespace {
constexpr int kMaxFontSize = 1024;
}

struct TtfFontMetrics::Impl {
    std::string path;
    // A null entry records a size that failed to open, so it is not tried again.
    mutable std::map<int, TTF_Font*> fonts;                // by point size
    mutable std::unordered_map<uint64_t, float> advances;  // (size << 32 | codepoint)

    ~Impl() {
        // Fonts have to be closed before TTF_Quit shuts the library down.
        for (auto& [size, font] : fonts)
            if (font) TTF_CloseFont(font);
        fonts.clear();
        TTF_Quit();
    }

    TTF_Font* At(int size) const {
        // Size 0 becomes 1 and 5000 becomes 1024. Impl keeps ownership of the handle returned.
        size = std::clamp(size, 1, kMaxFontSize);
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, 0);
        fonts.emplace(size, font);
        return font;
    }
};

std::unique_ptr<TtfFontMetrics> TtfFontMetrics::Open(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<TtfFontMetrics> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (path.empty() || !fs::Exists(path)) return fail("font file not found: " + path);
    if (TTF_Init() != 0) return fail(std::string("font engine failed to start: ") + TTF_GetError());
    auto impl = std::make_unique<Impl>();  // from here on its destructor balances TTF_Init
    impl->path = path;
    // HasGlyph later reuses the handle from this trial open. The message is built before impl is
    // destroyed, while TTF_GetError still describes the failed open.
    if (!impl->At(16)) return fail("not a font: " + path + ": " + TTF_GetError());
    return std::unique_ptr<TtfFontMetrics>(new TtfFontMetrics(std::move(impl), path));
}

TtfFontMetrics::TtfFontMetrics(std::unique_ptr<Impl> impl, std::string path)
    : _impl(std::move(impl)), _path(std::move(path)) {}

TtfFontMetrics::~TtfFontMetrics() = default;

float TtfFontMetrics::Advance(char32_t cp, int fontSize) const {
    if (cp == U'\n' || cp == U'\r') return 0.0f;
    // Size in the high half, code point in the low: 'A' at size 14 gives 0xE00000041.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(fontSize)) << 32) | cp;
    if (auto it = _impl->advances.find(key); it != _impl->advances.end()) return it->second;
    float advance = 0.0f;
    if (TTF_Font* font = _impl->At(fontSize)) {
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
            advance = static_cast<float>(adv);
    }
    // A failed lookup is kept too, as zero width.
    _impl->advances.emplace(key, advance);
    return advance;
}

float TtfFontMetrics::LineHeight(int fontSize) const {
    TTF_Font* font = _impl->At(fontSize);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(fontSize);
}

float TtfFontMetrics::Ascent(int fontSize) const {
    TTF_Font* font = _impl->At(fontSize);
    // Without a font the ascent is estimated: size 20 gives 16.
    return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(fontSize) * 0.8f;
}

float TtfFontMetrics::MeasureWidth(std::string_view text, int fontSize) const {
    if (text.empty()) return 0.0f;
    TTF_Font* font = _impl->At(fontSize);
    if (!font) return FontMetrics::MeasureWidth(text, fontSize);
    // TTF_SizeUTF8 needs a terminated string, which a string_view does not promise. It measures
    // the run as a whole, kerning included, so the result can differ from the sum of Advance.
    const std::string copy = utf8::Sanitize(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return FontMetrics::MeasureWidth(text, fontSize);
    return static_cast<float>(w);
}

bool TtfFontMetrics::HasGlyph(char32_t cp) const {
    TTF_Font* font = _impl->At(16);
    return font && TTF_GlyphIsProvided32(font, cp) != 0;
}

void* TtfFontMetrics::FontHandle(int fontSize) const {
    return _impl->At(fontSize);
}

std::string TtfFontMetrics::DefaultFontPath() {
    // The first path that exists wins, so the order is the preference.
    static constexpr const char* kCandidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    for (const char* path : kCandidates)
        if (fs::Exists(path)) return path;
    return {};
}

}  // namespace quillo::platform::ui
