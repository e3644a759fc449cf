#pragma once
// An opacity group over a subtree. Its alpha multiplies down the tree with the groups above it (unless it
// ignores its parents' groups). A group that does not block raycasts lets the pointer pass through every
// graphic below it; a group that is not interactable still stops the pointer there, but no pointer event
// reaches a handler below it. Disabled groups have no effect.

#include "platform/Component.h"

namespace quillo::platform::ui {

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // held between 0 and 1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and above it.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);

private:
    float _alpha = 1.0f;
};

// Clips the graphics below it (and their hit area) to its rect's screen bounding box.
class RectMask : public Component {};

}  // namespace quillo::platform::ui
