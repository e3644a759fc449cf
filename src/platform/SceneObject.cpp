/*
 * Tree nodes with transforms and components. World position, rotation and matrices are worked out
 * on each call by walking up the parents, so nothing needs refreshing after a move. Activity is
 * cached instead: a change of _activeSelf or parent must go through PropagateActivity, which
 * updates the flags of the whole subtree before hooks run. Moves between parents use the scene's
 * Detach and Adopt, which hand over ownership.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/Scene.h"

namespace quillo::platform {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // However the object goes, its components leave the scene's update list with it.
    for (auto& c : _components)
        _scene->Forget(c.get());
}

// Follows the first live match at each level without turning back; an empty path gives null, and
// "a/" gives the same as "a".
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->_children) {
            if (child->IsAlive() && child->_name == head) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

// A child's whole subtree is searched before its next sibling, so a deep match can win over a
// later direct child.
SceneObject* SceneObject::FindDeep(std::string_view name) const {
    for (auto& child : _children) {
        if (!child->IsAlive()) continue;
        if (child->_name == name) return child.get();
        if (SceneObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // would make a cycle
    // Taken before Detach, which clears _parent and with it the old world pose.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    auto owned = _scene->Detach(this);
    _scene->Adopt(std::move(owned), parent);
    // Scale is left alone, so the world size can change under a scaled parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Adopt has already set the flags; this runs the hooks, once the final pose is in place.
    PropagateActivity();
}

size_t SceneObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index is the place after removal: moving A to 2 in A, B, C, D gives B, C, A, D. Too large an
// index means last.
void SceneObject::SetSiblingIndex(size_t index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    const size_t from = SiblingIndex();
    index = std::min(index, list.size() - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void SceneObject::SetAsLastSibling() {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    SetSiblingIndex(list.size() - 1);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == ancestor) return true;
    return false;
}

// Relies on the parent's flag being right already, so it works downwards and runs no hooks.
void SceneObject::RefreshActivity() {
    _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    for (auto& child : _children)
        child->RefreshActivity();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    PropagateActivity();
}

void SceneObject::PropagateActivity() {
    RefreshActivity();
    // Components may change the tree from OnEnable/OnDisable, so collect first.
    std::vector<Ref<Component>> components;
    // Inactive objects are visited too, or components just switched off would miss OnDisable.
    Visit([&](const SceneObject& o) {
        for (auto& c : o._components)
            components.emplace_back(c.get());
        return true;
    });
    for (auto& ref : components)
        if (Component* c = ref.Get()) _scene->SyncEnabled(c);
}

glm::vec3 SceneObject::localEulerAngles() const {
    return QuatToEuler(_local.rotation);
}

void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    _local.rotation = EulerToQuat(degrees);
}

glm::mat4 SceneObject::LocalToWorld() const {
    // Each parent's matrix goes on the left, so the object's own transform applies first.
    glm::mat4 m = _local.Matrix();
    for (const SceneObject* p = _parent; p; p = p->_parent)
        m = p->_local.Matrix() * m;
    return m;
}

glm::mat4 SceneObject::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 SceneObject::position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void SceneObject::SetPosition(const glm::vec3& world) {
    if (!_parent) {
        _local.position = world;
        return;
    }
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    _local.position = glm::vec3(_parent->WorldToLocal() * glm::vec4(world, 1.0f));
}

// Combines rotations only; scale in the chain has no part in it.
glm::quat SceneObject::rotation() const {
    glm::quat q = _local.rotation;
    for (const SceneObject* p = _parent; p; p = p->_parent)
        q = p->_local.rotation * q;
    return q;
}

void SceneObject::SetRotation(const glm::quat& world) {
    // Solves world = parent * local for local.
    _local.rotation = _parent ? glm::inverse(_parent->rotation()) * world : world;
}

glm::vec3 SceneObject::eulerAngles() const {
    return QuatToEuler(rotation());
}

void SceneObject::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 SceneObject::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 SceneObject::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 SceneObject::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list are set before Awake runs, so the hook can find both.
    raw->_owner = this;
    _components.push_back(std::move(component));
    _scene->RunAwake(raw);
}

void SceneObject::Visit(const std::function<bool(const SceneObject&)>& visitor, bool includeInactive) const {
    VisitImpl(visitor, includeInactive);
}

bool SceneObject::VisitImpl(const std::function<bool(const SceneObject&)>& visitor,
                            bool includeInactive) const {
    // Returning true skips this subtree and lets the walk go on; false ends the whole walk.
    if (!IsAlive() || (!includeInactive && !_activeSelf)) return true;
    if (!visitor(*this)) return false;
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->VisitImpl(visitor, includeInactive)) return false;
    return true;
}

}  // namespace quillo::platform
