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

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && _owner->activeInHierarchy();
}

}  // namespace quillo::platform
