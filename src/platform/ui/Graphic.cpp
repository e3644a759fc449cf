/*
 * Keeps a graphic's colour and rect, and works out how the canvas groups on an object and above it
 * combine. The three group queries share one upward walk, ForEachGroup, and differ in when they
 * stop it. Graphic runs that walk on each call for its final opacity, so nothing is cached.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace quillo::platform::ui {

void Graphic::Awake() {
    rectTransform();
}

RectTransform& Graphic::rectTransform() const {
    // The Ref tests false once its component is gone, so the rect is then looked up or added anew.
    if (!_rect) {
        _rect = sceneObject().GetComponent<RectTransform>();
        if (!_rect) _rect = sceneObject().AddComponent<RectTransform>();
    }
    return *_rect;
}

void Graphic::SetColor(glm::vec4 color) {
    if (color == _color) return;
    _color = color;
    Touch();
}

void Graphic::SetAlpha(float alpha) {
    SetColor({_color.r, _color.g, _color.b, alpha});
}

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = _color;
    c.a *= CanvasGroup::AlphaAt(sceneObject());
    return c;
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Walks the enabled groups from the object upwards, stopping after an object whose group ignores its
// parents'. fn returns false to stop early.
template <class Fn>
void ForEachGroup(const SceneObject& object, Fn&& fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i));
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!fn(*g)) return;
            // Only noted here, so further groups on the same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    // Alphas of 0.5 on the object and 0.5 on its parent give 0.25.
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // The first group that says no settles it; with no groups the answer stays true.
        on = g.interactable;
        return on;
    });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts;
        return on;
    });
    return on;
}

}  // namespace quillo::platform::ui
