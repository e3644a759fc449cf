#pragma once
// Behaviour attached to a scene object. Hooks run in this order: Awake (when added), OnEnable (when it and
// its object become active), Start (before its first Update), Update (every frame while enabled and
// active), OnDisable, OnDestroy.

#include "platform/Object.h"

namespace quillo::platform {

class SceneObject;
class Scene;
class Runtime;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *_owner; }
    Scene& scene() const;
    Runtime& runtime() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

protected:
    // Components that are pure data (meshes, curve points, colliders) never run Start or Update; a
    // class that says so here is left out of the frame's update pass. A class that does this must not
    // override Start or Update, nor may its subclasses.
    void SkipFrameUpdates() { _receivesUpdates = false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyQueued = false;
    bool _receivesUpdates = true;
    size_t _sceneSlot = 0;  // place in the scene's list of live components
};

}  // namespace quillo::platform
