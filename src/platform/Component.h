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
};

}  // namespace quillo::platform
