#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle.
//
// UI space: canvas units, x right, y up, like the scene transforms. A rect's size is the part of the
// parent's size between its anchors plus sizeDelta; its pivot sits at the anchor reference point (the
// point of the anchor rectangle at the pivot's fractions) plus the anchored position. The object's local
// position is where the pivot is: moving the object (a tween on its local position, say) moves the rect,
// and the anchored position follows. When the parent's rectangle changes (a window resize, a new parent,
// a size change) the rect keeps its anchored position: the local position is shifted on the next layout
// or query.
//
// Screen space: window pixels, origin at the top-left corner, y down, as the window reports pointer
// positions. The canvas root places UI space on the screen.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/ui/Geometry.h"

namespace quillo::platform::ui {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    // These keep the anchored position.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);

    glm::vec2 anchoredPosition();
    void SetAnchoredPosition(glm::vec2 p);

    // The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to the
    // upper-right anchor.
    glm::vec2 offsetMin();
    glm::vec2 offsetMax();
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors at the parent's corners, no offsets: the rect fills its parent.
    void Stretch();
    // Convenience for the common set-up in one call.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
             glm::vec2 anchoredPosition);

    // The size in canvas units.
    glm::vec2 size() const;
    // The rectangle in the object's own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rect (its own space), or null when the parent has none.
    RectTransform* parentRect() const;
    // The canvas this rect belongs to (its root's), if any.
    Canvas* canvas() const;

    // World corners, counter-clockwise from the lower-left: lower-left, upper-left, upper-right,
    // lower-right. World space of the UI is screen pixels with y up.
    std::array<glm::vec3, 4> WorldCorners();
    // The same corners in screen space (y down).
    std::array<glm::vec2, 4> ScreenCorners();
    // The screen-space bounding box of the corners.
    Rect ScreenRect();
    // The point of the rect's plane under a screen position, in the rect's own space. False when the rect
    // is seen edge-on or collapsed (a zero scale).
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local);
    glm::vec2 LocalToScreen(glm::vec2 local);
    bool ContainsScreenPoint(glm::vec2 screen);

    // Shifts the local position so the anchored position survives a change of the parent's rectangle.
    // Layout and every query do this on their own.
    void SyncWithParent();
    // Syncs this rect and every rect above it.
    void SyncChain();

protected:
    void Awake() override;

private:
    glm::vec2 AnchorReference() const;
    glm::vec2 LocalXY() const;
    void SetLocalXY(glm::vec2 p);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _appliedReference{0.0f, 0.0f};  // the anchor reference the local position was placed at
};

// Screen (y down) to UI world (y up) and back, for a screen of the given height in pixels.
inline glm::vec2 ScreenToWorld(glm::vec2 screen, float screenHeight) {
    return {screen.x, screenHeight - screen.y};
}
inline glm::vec2 WorldToScreen(glm::vec2 world, float screenHeight) {
    return {world.x, screenHeight - world.y};
}

// The point of the plane z = 0 of a local space under a world point seen straight along z. False when the
// plane is edge-on or the transform collapses it.
bool WorldPointToLocal(const glm::mat4& localToWorld, glm::vec2 world, glm::vec2& local);

}  // namespace quillo::platform::ui
