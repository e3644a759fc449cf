/*
 * Changes a component's flags and tells the scene only when it has to act on them.
 */
#include "platform/Component.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

Scene& Component::scene() const {
    return _owner->scene();
}

Runtime& Component::runtime() const {
    return _owner->scene().runtime();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (IsAlive()) _owner->scene().SyncEnabled(this);
}

void Component::SkipFrameUpdates() {
    _receivesUpdates = false;
    // Without an owner, as in a constructor, only the flag is set.
    if (_owner && _inUpdatePass) _owner->scene().LeaveUpdates(this);
}

void Component::ResumeFrameUpdates() {
    if (_receivesUpdates) return;
    _receivesUpdates = true;
    // A component that is dead or queued for destruction keeps the flag but does not rejoin the
    // pass.
    if (_owner && IsAlive() && !_destroyQueued) _owner->scene().JoinUpdates(this);
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && _owner->activeInHierarchy();
}

}  // namespace quillo::platform
