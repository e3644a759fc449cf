#pragma once
// Box colliders and contact listeners.
//
// A BoxCollider is a box in its object's local space (centre and size in local units), turned and moved
// with the object. Contacts are decided in the board plane: two colliders touch when the shadows of
// their boxes on the plane z = 0 overlap with some area (edges that merely meet, within 1e-5 units, do
// not count). Height along z plays no part.
//
// After the spline controllers have moved, the contact pass of the frame (see ContactWorld) reports each
// new overlap once, to both colliders, through the IContactListener components on each collider's own
// object. A collider that is disabled, destroyed or on an inactive object has no contacts: it neither
// reports nor is reported, and when it comes back while still overlapping, that overlap is new again.
//
// The trigger flag marks areas (a button's pad) as opposed to solid bodies (a car). Both kinds report
// contacts alike; listeners read the flag to tell them apart.

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace quillo::platform {

class BoxCollider;

// Implemented by components that want to hear about the contacts of the colliders on their object.
// Only active, enabled listeners are called.
class IContactListener {
public:
    virtual ~IContactListener() = default;
    // own: the collider on this listener's object; other: the one it started touching.
    virtual void OnContactEnter(BoxCollider& own, BoxCollider& other) = 0;
    virtual void OnContactExit(BoxCollider& /*own*/, BoxCollider& /*other*/) {}
};

class BoxCollider final : public Component {
public:
    BoxCollider() { SkipFrameUpdates(); }
    explicit BoxCollider(std::string tag, const glm::vec3& size = glm::vec3(1.0f),
                         const glm::vec3& center = glm::vec3(0.0f), bool trigger = false)
        : _tag(std::move(tag)), _size(size), _center(center), _trigger(trigger) {}

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& size) { _size = size; }
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center) { _center = center; }

    bool isTrigger() const { return _trigger; }
    void SetTrigger(bool trigger) { _trigger = trigger; }

    // Enabled, alive and on an active object: able to take part in contacts.
    bool CanTouch() const { return IsActiveAndEnabled(); }

    // Whether the two boxes overlap in the board plane now, whatever their enabled state.
    bool Overlaps(const BoxCollider& other) const;

    // Creation order among the colliders of the runtime; contacts are reported in this order.
    uint64_t serial() const { return _serial; }

    // The box's shadow on the board plane: centre plus the three half-edges of the box, flattened.
    struct Footprint {
        glm::vec2 centre{0.0f};
        std::array<glm::vec2, 3> halfEdges{};
        glm::vec2 halfExtent{0.0f};  // of the enclosing axis-aligned rectangle

        bool Overlaps(const Footprint& other) const;
    };
    Footprint ComputeFootprint() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _tag;
    glm::vec3 _size{1.0f};
    glm::vec3 _center{0.0f};
    bool _trigger = false;
    uint64_t _serial = 0;
};

}  // namespace quillo::platform
