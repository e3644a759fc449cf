#pragma once
// The scene tree and the component lifecycle. Roots are either scene roots, dropped when the screen
// switches (UnloadScene), or persistent roots that survive it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObject.h"

namespace quillo::platform {

class Runtime;

class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return _runtime; }

    // A new active object under parent (null: a new scene root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Keeps a root object (and its subtree) alive across UnloadScene.
    void MarkPersistent(SceneObject* root);
    bool IsPersistent(const SceneObject* root) const;

    size_t RootCount() const { return _roots.size(); }
    SceneObject* Root(size_t index) const { return _roots[index].get(); }
    // The first root with this name (then a path below it, "Root/child/child").
    SceneObject* Find(std::string_view path) const;

    // Destroyed at the end of the current frame (the next one, when called between frames).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);

    // Destroys every root that is not persistent.
    void UnloadScene();
    // Destroys everything, persistent roots included.
    void Clear();

    // One frame of the scene: Start for new components, then Update, for every active, enabled one that
    // updates (see Component::SkipFrameUpdates), in the order the components were added (or came back
    // to the pass). Components added during the pass wait for the next frame.
    void UpdateComponents(float deltaTime);
    // Carries out every Destroy queued this frame.
    void FlushDestroyed();

private:
    friend class SceneObject;
    friend class Component;

    std::unique_ptr<SceneObject> Detach(SceneObject* object);
    void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void DestroyTree(SceneObject* object);
    void ReleaseComponent(Component* component);
    void Forget(Component* component);
    void JoinUpdates(Component* component);
    void LeaveUpdates(Component* component);
    void CompactComponents();
    void RunAwake(Component* component);
    void SyncEnabled(Component* component);

    Runtime& _runtime;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<const SceneObject*> _persistent;
    std::vector<Ref<SceneObject>> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
    // The live components that update, in the order they joined; one that is destroyed or leaves
    // leaves a hole until the next compaction, so a pass in progress never sees the list move.
    std::vector<Component*> _components;
    bool _componentHoles = false;
    bool _updating = false;
};

}  // namespace quillo::platform
