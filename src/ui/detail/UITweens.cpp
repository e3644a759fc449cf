/*
 * Builds tweens that write opacity, position and scale through the current context's tween
 * manager. The helpers capture a Ref to their target and test it before they read or write, then
 * set the target and link. The fades, MoveLocal and ScaleLocal head for an end value, the Blend
 * helpers apply a change, and CountGroup runs between two given values.
 */
#include "ui/detail/UITweens.h"

#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo::detail {

using platform::Ref;
using platform::SceneObject;
using platform::Tween;
using platform::ui::CanvasGroup;
using platform::ui::Graphic;

// Looked up on every call, so while a GameContext::Switch is in force new tweens go to that
// context's runtime.
platform::TweenManager& Tweens() {
    return GameContext::Current().Runtime().tweens();
}

Tween FadeGroup(CanvasGroup& group, float alpha, float duration) {
    // The lambdas outlive this call, so they copy the Ref instead of capturing the group
    // parameter.
    Ref<CanvasGroup> ref(&group);
    return Tweens()
        .To([ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->SetAlpha(a);
            },
            alpha, duration)
        .SetTarget(&group)
        .SetLink(group);
}

Tween FadeGraphic(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> ref(&graphic);
    return Tweens()
        .To([ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->SetAlpha(a);
            },
            alpha, duration)
        .SetTarget(&graphic)
        .SetLink(graphic);
}

Tween MoveLocal(SceneObject& object, glm::vec3 position, float duration) {
    Ref<SceneObject> ref(&object);
    return Tweens()
        .To([ref] { return ref ? ref->localPosition() : glm::vec3(0.0f); },
            [ref](glm::vec3 p) {
                if (ref) ref->SetLocalPosition(p);
            },
            position, duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween ScaleLocal(SceneObject& object, glm::vec3 scale, float duration) {
    Ref<SceneObject> ref(&object);
    // The getter falls back to 1, the neutral scale, where the position getters fall back to 0.
    return Tweens()
        .To([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
            [ref](glm::vec3 s) {
                if (ref) ref->SetLocalScale(s);
            },
            scale, duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween BlendMoveLocal(SceneObject& object, glm::vec3 change, float duration) {
    Ref<SceneObject> ref(&object);
    // The address of the stored position is the key: moves of one object share it, while its scale
    // changes use another.
    const void* key = &object.local().position;
    return Tweens()
        .BlendableBy(
            key, [ref] { return ref ? ref->localPosition() : glm::vec3(0.0f); },
            [ref](glm::vec3 p) {
                if (ref) ref->SetLocalPosition(p);
            },
            change, duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween BlendScaleLocal(SceneObject& object, glm::vec3 change, float duration) {
    Ref<SceneObject> ref(&object);
    // The change is added, not multiplied: 0.5 on a scale of 2 leads to 2.5, not 3.
    const void* key = &object.local().scale;
    return Tweens()
        .BlendableBy(
            key, [ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
            [ref](glm::vec3 s) {
                if (ref) ref->SetLocalScale(s);
            },
            change, duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween CountGroup(CanvasGroup& group, float from, float to, float duration) {
    Ref<CanvasGroup> ref(&group);
    // No getter is passed: the opacity starts at from, whatever the group shows now.
    return Tweens()
        .Counter(from, to, duration,
                 [ref](float a) {
                     if (ref) ref->SetAlpha(a);
                 })
        .SetTarget(&group)
        .SetLink(group);
}

}  // namespace quillo::detail
