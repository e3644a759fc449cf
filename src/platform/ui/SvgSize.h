#pragma once
// The natural size of an SVG picture in pixels, read from its root element without parsing the rest:
// the width and height attributes (unitless, px, or an absolute unit at 96 pixels to the inch) or,
// where one or both are missing or relative (%, em), the viewBox keeps the aspect or gives both.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace quillo::platform::ui {

// Nothing when the text's root element is not <svg>, its start tag is malformed, or no size can be
// told; a side above kMaxSvgSide pixels is refused too.
std::optional<glm::vec2> SvgSize(std::string_view text);

inline constexpr float kMaxSvgSide = 16384.0f;

}  // namespace quillo::platform::ui
