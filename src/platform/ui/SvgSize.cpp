/*
 * Works out an SVG's pixel size from its first element's start tag. SvgSize lets ReadRoot slice
 * the attribute values out of the text, turns them into numbers with Length and ViewBoxSize, and
 * combines what it got. An attribute that cannot be read counts as absent, while a broken tag ends
 * the whole read with nothing.
 */
#include "platform/ui/SvgSize.h"
#include "platform/FloatChars.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quillo::platform::ui {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number at the front of s; s keeps what follows it.
std::optional<float> TakeNumber(std::string_view& s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = fchars::FromChars(s.data(), s.data() + s.size(), value);
    // NaN has to be stopped here: comparisons with it are false, so it would pass the callers'
    // tests for values not above zero.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return value;
}

// A positive length in pixels; nothing for a relative unit, which only the viewBox can settle.
std::optional<float> Length(std::string_view text) {
    std::string_view s = Trim(text);
    const auto number = TakeNumber(s);
    if (!number || *number <= 0.0f) return std::nullopt;
    struct Unit {
        std::string_view name;
        float pixels;
    };
    static constexpr std::array<Unit, 7> kUnits{{{"", 1.0f},
                                                 {"px", 1.0f},
                                                 {"pt", 96.0f / 72.0f},
                                                 {"pc", 16.0f},
                                                 {"mm", 96.0f / 25.4f},
                                                 {"cm", 96.0f / 2.54f},
                                                 {"in", 96.0f}}};
    // What TakeNumber left in s must equal a unit exactly. "10mm" gives 10 * 96 / 25.4, about 37.8
    // pixels; "50%" and "10 px" match nothing.
    for (const Unit& unit : kUnits)
        if (s == unit.name) return *number * unit.pixels;
    return std::nullopt;
}

// The width and height of "min-x min-y width height", numbers apart by spaces and/or a comma.
std::optional<glm::vec2> ViewBoxSize(std::string_view text) {
    std::string_view s = text;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        s = Trim(s);
        // One comma at most is skipped between numbers, so "0 0 24,48" gives 24 by 48, but "0,,0
        // 24 48" fails at the second comma.
        if (i > 0 && !s.empty() && s.front() == ',') s = Trim(s.substr(1));
        const auto number = TakeNumber(s);
        if (!number) return std::nullopt;
        values[i] = *number;
    }
    // The origin is read only to get past it and may be negative. Sides above zero also keep
    // SvgSize from dividing by zero.
    if (!Trim(s).empty() || values[2] <= 0.0f || values[3] <= 0.0f) return std::nullopt;
    return glm::vec2(values[2], values[3]);
}

// Raw values without their quotes, unset when the tag lacks them. They are views into the text
// given to ReadRoot and must not outlive it.
struct RootAttributes {
    std::optional<std::string_view> width, height, viewBox;
};

// Reads the attributes of the first element's start tag when that element is svg.
std::optional<RootAttributes> ReadRoot(std::string_view text) {
    size_t at = 0;
    // Steps over declarations and comments until a '<' that opens an element. Each is skipped as a
    // whole, so the tag in "<!-- <svg> -->" is not taken for the root.
    while (true) {
        at = text.find('<', at);
        if (at == text.npos) return std::nullopt;
        const std::string_view rest = text.substr(at);
        size_t skipTo = text.npos;
        if (rest.starts_with("<?")) {
            skipTo = text.find("?>", at);
            if (skipTo != text.npos) skipTo += 2;
        } else if (rest.starts_with("<!--")) {
            // Tested before the plain "<!" case, which would stop at the first '>' inside the
            // comment.
            skipTo = text.find("-->", at);
            if (skipTo != text.npos) skipTo += 3;
        } else if (rest.starts_with("<!")) {
            skipTo = text.find('>', at);
            if (skipTo != text.npos) skipTo += 1;
        } else {
            break;
        }
        if (skipTo == text.npos) return std::nullopt;
        at = skipTo;
    }
    size_t pos = at + 1;
    const size_t nameEnd = text.find_first_of(" \t\r\n/>", pos);
    if (nameEnd == text.npos) return std::nullopt;
    const std::string_view name = text.substr(pos, nameEnd - pos);
    // A prefixed root such as "svg:svg" counts too, whatever the prefix.
    if (name != "svg" && !name.ends_with(":svg")) return std::nullopt;
    pos = nameEnd;

    RootAttributes root;
    while (true) {
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size()) return std::nullopt;  // the tag never closes
        if (text[pos] == '>' || text.substr(pos).starts_with("/>")) return root;
        const size_t attrEnd = text.find_first_of(" \t\r\n=/>", pos);
        // An empty name means a stray '=' or a '/' without '>' after it.
        if (attrEnd == text.npos || attrEnd == pos) return std::nullopt;
        const std::string_view attr = text.substr(pos, attrEnd - pos);
        pos = attrEnd;
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size() || text[pos] != '=') return std::nullopt;
        ++pos;
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) return std::nullopt;
        const char quote = text[pos++];
        // Only the quote that opened the value closes it, so a '>' or the other kind of quote may
        // stand inside.
        const size_t close = text.find(quote, pos);
        if (close == text.npos) return std::nullopt;
        const std::string_view value = text.substr(pos, close - pos);
        pos = close + 1;
        // Other attributes are read only to get past them; of a repeated one the last value wins.
        if (attr == "width")
            root.width = value;
        else if (attr == "height")
            root.height = value;
        else if (attr == "viewBox")
            root.viewBox = value;
    }
}

}  // namespace

std::optional<glm::vec2> SvgSize(std::string_view text) {
    const auto root = ReadRoot(text);
    if (!root) return std::nullopt;
    const std::optional<float> width = root->width ? Length(*root->width) : std::nullopt;
    const std::optional<float> height = root->height ? Length(*root->height) : std::nullopt;
    const std::optional<glm::vec2> box = root->viewBox ? ViewBoxSize(*root->viewBox) : std::nullopt;
    std::optional<glm::vec2> size;
    // Two usable lengths win over the viewBox. With one, the box gives the aspect: width 100 and a
    // box of 200 by 50 make the height 100 * 50 / 200 = 25. One length without a box gives
    // nothing.
    if (width && height)
        size = glm::vec2(*width, *height);
    else if (box && width)
        size = glm::vec2(*width, *width * box->y / box->x);
    else if (box && height)
        size = glm::vec2(*height * box->x / box->y, *height);
    else if (box)
        size = *box;
    // Checked again after the arithmetic, which can overflow or round to zero even from positive
    // inputs; !(x > 0) also catches NaN.
    if (!size || !(size->x > 0.0f) || !(size->y > 0.0f) || size->x > kMaxSvgSide || size->y > kMaxSvgSide)
        return std::nullopt;
    return size;
}

}  // namespace quillo::platform::ui
