#pragma once
// The colliders of one runtime and the contact pass that runs in the frame loop's Contacts phase (after
// the spline controllers moved). The runtime owns it: made with the first collider of the runtime, it
// adds its step to that runtime's frame loop and goes away with the runtime.
//
// One pass: every pair of colliders that can touch is tested. Pairs that stopped overlapping are
// reported first (exit), then the new ones (enter), each in creation order of the colliders: by the
// earlier-made collider of the pair, then by the other. Within a pair the earlier-made collider hears
// first. Each report goes to the listeners of one side; before each, both colliders are checked again,
// so a listener that disables or destroys a collider stops the reports that would involve it.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/physics/BoxCollider.h"

namespace quillo::platform {

class Runtime;

class ContactWorld {
public:
    // The runtime's world (Runtime::contactWorld), and the one already made or null.
    static ContactWorld& Of(Runtime& runtime);
    static ContactWorld* Find(const Runtime& runtime);

    ContactWorld() = default;
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    // Registers a collider and returns its serial number.
    uint64_t Add(BoxCollider* collider);
    void Remove(const BoxCollider* collider);

    // One contact pass (the frame loop runs it once per frame).
    void RunPass();

    // Whether the two colliders overlapped at the last pass.
    bool Touching(const BoxCollider& a, const BoxCollider& b) const;
    size_t colliderCount() const;

private:
    struct Entry {
        uint64_t serial;
        Ref<BoxCollider> collider;
    };
    using Pair = std::pair<uint64_t, uint64_t>;  // serials, lower first

    void Report(const Pair& pair, bool enter);
    BoxCollider* Lookup(uint64_t serial) const;

    std::vector<Entry> _colliders;  // by serial
    std::vector<Pair> _touching;    // sorted
    uint64_t _nextSerial = 1;
    bool _running = false;

    // Reused by every pass.
    std::vector<BoxCollider::Footprint> _footprints;
    std::vector<uint64_t> _active;
    std::vector<Pair> _now;
};

}  // namespace quillo::platform
