#pragma once
// Small value types of the UI: an axis-aligned rectangle.

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace quillo::platform::ui {

// x, y is the minimum corner; width and height are never negative when built through the helpers.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Rect Intersect(const Rect& o) const {
        const glm::vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        const glm::vec2 hi{std::min(xMax(), o.xMax()), std::min(yMax(), o.yMax())};
        return MinMax(lo, glm::max(lo, hi));
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace quillo::platform::ui
