/*
 * Resets the object's rotation to identity on enabling, then in the frame loop's late phase until
 * disabling removes the step.
 */
#include "platform/render/KeepUpright.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

void KeepUpright::Apply() {
    sceneObject().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void KeepUpright::OnEnable() {
    Apply();
    Ref<KeepUpright> self = this;
    _step = runtime().frameLoop().AddStep(FramePhase::Late, "KeepUpright", [self](const FrameTime&) {
        // The step can run with the component gone or inactive, so both are checked.
        if (KeepUpright* k = self.Get(); k && k->IsActiveAndEnabled()) k->Apply();
    });
}

void KeepUpright::OnDisable() {
    runtime().frameLoop().RemoveStep(_step);
    _step = 0;
}

}  // namespace quillo::platform
