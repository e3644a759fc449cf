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
    // The frame's update pass visits only the components that update. Pure data (meshes, curve points,
    // colliders) says so in its constructor and never runs Start or Update; a class that leaves Update
    // alone drops out by itself after its first pass (its Start has run by then). A component whose
    // work comes and goes (an effect that plays now and then) may leave the pass while idle and come
    // back with ResumeFrameUpdates, after the components already in it.
    void SkipFrameUpdates();
    void ResumeFrameUpdates();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default has nothing to do each frame, so the component leaves the pass.
    virtual void Update(float /*deltaTime*/) { SkipFrameUpdates(); }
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
    bool _inUpdatePass = false;  // holds _sceneSlot in the scene's list of updating components
    size_t _sceneSlot = 0;
};

}  // namespace quillo::platform
