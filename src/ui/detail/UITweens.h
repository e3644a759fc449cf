#pragma once
// Tweens of the UI framework on scene values. Each one is linked to the object or component whose value
// it writes, so it dies with it, and has that object or component as its target, so KillTarget stops it.
// Blendable changes are keyed by the value they change (the object's position or scale).

#include <glm/vec3.hpp>

#include "platform/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace quillo::detail {

platform::TweenManager& Tweens();

// The group's opacity to alpha.
platform::Tween FadeGroup(platform::ui::CanvasGroup& group, float alpha, float duration);
// The graphic's opacity to alpha.
platform::Tween FadeGraphic(platform::ui::Graphic& graphic, float alpha, float duration);
// The object's local position to position.
platform::Tween MoveLocal(platform::SceneObject& object, glm::vec3 position, float duration);
// The object's local scale to scale.
platform::Tween ScaleLocal(platform::SceneObject& object, glm::vec3 scale, float duration);
// Adds change to the object's local position, blending with other such changes.
platform::Tween BlendMoveLocal(platform::SceneObject& object, glm::vec3 change, float duration);
// Adds change to the object's local scale, blending with other such changes.
platform::Tween BlendScaleLocal(platform::SceneObject& object, glm::vec3 change, float duration);
// Counts the group's opacity from from to to (linearly).
platform::Tween CountGroup(platform::ui::CanvasGroup& group, float from, float to, float duration);

}  // namespace quillo::detail
