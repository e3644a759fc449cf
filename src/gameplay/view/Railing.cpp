/*
 * Switches a railing between open and closed by setting the flag, the collision box and the arm in
 * one call.
 */
#include "gameplay/view/Railing.h"

#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace quillo {

void Railing::ChangeRailingStage(bool open) {
    _open = open;
    // The flag is already stored, so IsOpen() reports the requested state even without a box or an
    // arm.
    if (platform::BoxCollider* box = CollisionBox()) box->SetEnabled(!open);
    if (platform::SceneObject* barrier = Barrier())
        barrier->SetLocalEulerAngles(open ? glm::vec3(0.0f, 0.0f, 90.0f) : glm::vec3(0.0f));
}

platform::BoxCollider* Railing::CollisionBox() const {
    return sceneObject().GetComponent<platform::BoxCollider>();
}

platform::SceneObject* Railing::Barrier() const {
    return sceneObject().Find(kBarrier);
}

}  // namespace quillo
