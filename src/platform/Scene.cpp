/*
 * Owns the object tree and runs the lifecycle of what hangs on it. Queued destruction waits for
 * FlushDestroyed, which goes through the same immediate paths that UnloadScene and Clear use.
 * Hooks can call back into the scene, so the destroy paths collect their work as Ref handles first
 * and check each one again before use. Updating components sit in a flat list where a leaver's
 * slot becomes null; the list is closed up only outside an update pass.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace quillo::platform {

Scene::Scene(Runtime& runtime) : _runtime(runtime) {}

// Clearing has to happen here: members go in reverse order, so _components would be destroyed
// before _roots, whose objects still call Forget as they are freed.
Scene::~Scene() {
    Clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    Adopt(std::move(object), parent);
    return raw;
}

// Sets the activity flags of the subtree but runs no hooks; SetParent calls PropagateActivity
// afterwards for those.
void Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    object->_parent = parent;
    object->RefreshActivity();
    if (parent)
        parent->_children.push_back(std::move(object));
    else
        _roots.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject* object) {
    auto& list = object->_parent ? object->_parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    owned->_parent = nullptr;
    return owned;
}

void Scene::MarkPersistent(SceneObject* root) {
    if (!root) return;
    // UnloadScene looks at roots only, so a child is first made a root, keeping its world position
    // and rotation.
    if (root->parent()) root->SetParent(nullptr, true);
    if (!IsPersistent(root)) _persistent.push_back(root);
}

bool Scene::IsPersistent(const SceneObject* root) const {
    return std::find(_persistent.begin(), _persistent.end(), root) != _persistent.end();
}

// Settles on the first live root with the leading name: for "A/b" a second root called A is not
// tried when the first has no b.
SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& root : _roots) {
        if (!root->IsAlive() || root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::RunAwake(Component* component) {
    // Joining before Awake puts this component ahead of others that its Awake may attach.
    if (component->_receivesUpdates) JoinUpdates(component);
    component->Awake();
    if (component->IsAlive()) SyncEnabled(component);
}

// Hooks run only when the wanted state differs from _enabledCalled, and the flag changes before
// the hook so that a nested call does not run it again.
void Scene::SyncEnabled(Component* c) {
    const bool want = c->IsAlive() && !c->_destroyQueued && c->_enabled && !c->_owner->_destroyQueued &&
                      c->_owner->activeInHierarchy();
    if (want && !c->_enabledCalled) {
        c->_enabledCalled = true;
        c->OnEnable();
    } else if (!want && c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
}

// Only queues: _destroyQueued stays false until destruction starts, so the object goes on updating
// until the flush.
void Scene::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive() || object->_destroyQueued) return;
    _pendingObjects.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyQueued) return;
    _pendingComponents.emplace_back(component);
}

void Scene::FlushDestroyed() {
    // Destroying may queue more destruction; keep going until nothing is left.
    while (!_pendingComponents.empty() || !_pendingObjects.empty()) {
        // The queue is moved out, since hooks may append to it while this batch runs.
        auto components = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyImmediate(c);
        auto objects = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyImmediate(o);
    }
    CompactComponents();
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyQueued) return;
    // Set first: it makes SyncEnabled want the component disabled and turns a nested destroy into
    // a no-op.
    component->_destroyQueued = true;
    SyncEnabled(component);  // OnDisable if it was enabled
    component->OnDestroy();
    ReleaseComponent(component);
}

void Scene::JoinUpdates(Component* component) {
    if (component->_inUpdatePass) return;
    component->_sceneSlot = _components.size();
    component->_inUpdatePass = true;
    _components.push_back(component);
}

void Scene::LeaveUpdates(Component* component) {
    if (!component->_inUpdatePass) return;
    component->_inUpdatePass = false;
    if (component->_sceneSlot < _components.size() && _components[component->_sceneSlot] == component) {
        _components[component->_sceneSlot] = nullptr;
        _componentHoles = true;
    }
}

void Scene::Forget(Component* component) {
    LeaveUpdates(component);
}

// Closes the gaps in place and renumbers: A, null, B becomes A, B, with B moving from slot 2 to
// slot 1.
void Scene::CompactComponents() {
    if (!_componentHoles || _updating) return;
    size_t out = 0;
    for (Component* c : _components) {
        if (!c) continue;
        c->_sceneSlot = out;
        _components[out++] = c;
    }
    _components.resize(out);
    _componentHoles = false;
}

void Scene::ReleaseComponent(Component* component) {
    Forget(component);
    // Kept aside because the erase below frees the component.
    SceneObject* owner = component->_owner;
    component->EndLife();
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (!object || !object->IsAlive() || object->_destroyQueued) return;
    DestroyTree(object);
}

void Scene::DestroyTree(SceneObject* object) {
    // 1. Mark the subtree, so nothing in it can be destroyed twice from inside a hook.
    std::vector<Ref<SceneObject>> objects;
    object->Visit([&](const SceneObject& o) {
        if (!o._destroyQueued) objects.emplace_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (auto& ref : objects)
        ref->_destroyQueued = true;
    // Collected before the first hook runs; components attached here by a hook get no OnDestroy,
    // though step 3 still ends their lives.
    std::vector<Ref<Component>> components;
    for (auto& ref : objects)
        for (auto& c : ref->_components)
            if (!c->_destroyQueued) components.emplace_back(c.get());
    // 2. OnDisable, then OnDestroy, parents before children.
    for (auto& ref : components)
        if (Component* c = ref.Get()) {
            c->_destroyQueued = true;
            SyncEnabled(c);
        }
    for (auto& ref : components)
        if (Component* c = ref.Get()) c->OnDestroy();
    // 3. End every life in the subtree, then free it.
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        for (auto& c : o->_components)
            c->EndLife();
    }
    // Children end before their parents.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (SceneObject* o = it->Get()) o->EndLife();
    // A stale pointer would make a later object at the same address count as persistent.
    std::erase(_persistent, object);
    auto owned = Detach(object);
    owned.reset();
}

void Scene::UnloadScene() {
    // Destroying erases from _roots, so the roots to go are listed first.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& root : _roots)
        if (!IsPersistent(root.get())) doomed.emplace_back(root.get());
    for (auto& ref : doomed)
        if (SceneObject* o = ref.Get()) DestroyImmediate(o);
}

void Scene::Clear() {
    _pendingObjects.clear();
    _pendingComponents.clear();
    // Hooks may add or remove roots, so the last one is looked up anew each time.
    while (!_roots.empty()) {
        SceneObject* last = _roots.back().get();
        if (last->_destroyQueued) {
            // Already on its way out from an outer destroy; just free it.
            _roots.pop_back();
            continue;
        }
        DestroyImmediate(last);
    }
    _persistent.clear();
    CompactComponents();
}

void Scene::UpdateComponents(float deltaTime) {
    _updating = true;
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        // Read the slot afresh: a hook may have destroyed any component since.
        Component* c = _components[i];
        if (!c || !c->_receivesUpdates || !c->_enabled || c->_destroyQueued ||
            !c->_owner->activeInHierarchy())
            continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            // The slot is compared before c is used, since Start may have destroyed it and left
            // null there.
            if (_components[i] != c || !c->IsActiveAndEnabled()) continue;
        }
        c->Update(deltaTime);
    }
    _updating = false;
    CompactComponents();
}

}  // namespace quillo::platform
