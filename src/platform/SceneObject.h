#pragma once
// A named node of the scene tree: parent, ordered children, an active flag, a local transform and
// components. Objects are owned by their parent (roots by the scene) and created through the scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace quillo::platform {

class Scene;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& scene() const { return *_scene; }

    // --- hierarchy ---
    SceneObject* parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const { return _children[index].get(); }
    // The first direct child with this name, or a path of names joined by "/".
    SceneObject* Find(std::string_view path) const;
    // The first object with this name in the subtree below (depth first), not counting this one.
    SceneObject* FindDeep(std::string_view name) const;
    // Moves this object under a new parent (null: a root), keeping its local transform unless
    // worldPositionStays is set. Appended as the last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = false);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    bool IsChildOf(const SceneObject* ancestor) const;

    // --- activity ---
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- transform ---
    LocalTransform& local() { return _local; }
    const LocalTransform& local() const { return _local; }
    glm::vec3 localPosition() const { return _local.position; }
    void SetLocalPosition(const glm::vec3& p) { _local.position = p; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::quat localRotation() const { return _local.rotation; }
    void SetLocalRotation(const glm::quat& q) { _local.rotation = q; }
    glm::vec3 localScale() const { return _local.scale; }
    void SetLocalScale(const glm::vec3& s) { _local.scale = s; }

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 forward() const;  // world direction of local +z
    glm::vec3 up() const;       // world direction of local +y
    glm::vec3 right() const;    // world direction of local +x
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // --- components ---
    // T may be a component class or an interface that components implement.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(
            [&](const SceneObject& o) {
                if (!found) found = o.GetComponent<T>();
                return !found;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(
            [&](const SceneObject& o) {
                for (T* t : o.GetComponents<T>())
                    out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    // Visits this object and its subtree depth first while the visitor returns true.
    void Visit(const std::function<bool(const SceneObject&)>& visitor, bool includeInactive = true) const;

private:
    friend class Scene;
    friend class Component;
    SceneObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    bool VisitImpl(const std::function<bool(const SceneObject&)>& visitor, bool includeInactive) const;
    // Brings the activity of this subtree up to date, then runs OnEnable/OnDisable on every component
    // below whose effective state changed.
    void PropagateActivity();
    void RefreshActivity();

    Scene* _scene;
    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    LocalTransform _local;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // kept up to date by SetActive and SetParent
    bool _destroyQueued = false;
};

}  // namespace quillo::platform
