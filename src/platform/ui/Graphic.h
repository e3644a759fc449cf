#pragma once
// Something drawn in a UI rectangle. Graphics are drawn in tree order (a parent before its children,
// siblings in order) and the pointer hits the last-drawn one under it whose raycastTarget is set, whatever
// its opacity: a fully transparent image still takes touches.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace quillo::platform::ui {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color() const { return _color; }
    void SetColor(glm::vec4 color);
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha);

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The rect of the graphic's object (added when missing).
    RectTransform& rectTransform() const;
    // The colour with the opacity of the canvas groups above applied.
    glm::vec4 EffectiveColor() const;

    // Grows with every change of what is drawn; a renderer compares it to skip unchanged frames.
    uint64_t revision() const { return _revision; }

protected:
    void Awake() override;
    void Touch() { ++_revision; }

private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
    mutable Ref<RectTransform> _rect;
    uint64_t _revision = 0;
};

}  // namespace quillo::platform::ui
