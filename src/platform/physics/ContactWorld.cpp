/*
 * Finds which box colliders overlap in a pass and tells the listeners on their objects what
 * changed since the pass before. Colliders register through Add and are known from then on by
 * serial number, so pairs are stored as numbers and turned back into pointers by Lookup just
 * before use. RunPass compares the new pair list with the last one and hands the differences to
 * Report, whose listeners may remove colliders midway.
 */
#include "platform/physics/ContactWorld.h"

#include <algorithm>
#include <iterator>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace quillo::platform {

ContactWorld& ContactWorld::Of(Runtime& runtime) {
    return runtime.contactWorld();
}

ContactWorld* ContactWorld::Find(const Runtime& runtime) {
    return runtime.findContactWorld();
}

// Serials only grow and entries are appended, so _colliders stays sorted by serial, which the
// binary search in Lookup needs.
uint64_t ContactWorld::Add(BoxCollider* collider) {
    const uint64_t serial = _nextSerial++;
    _colliders.push_back({serial, Ref<BoxCollider>(collider)});
    return serial;
}

void ContactWorld::Remove(const BoxCollider* collider) {
    for (auto& e : _colliders)
        if (e.collider.Get() == collider) e.collider.Reset();
    // During a pass the entry is only emptied, so Lookup gives null for it; RunPass erases it at
    // the end.
    if (!_running) std::erase_if(_colliders, [](const Entry& e) { return !e.collider; });
}

BoxCollider* ContactWorld::Lookup(uint64_t serial) const {
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    return it != _colliders.end() && it->serial == serial ? it->collider.Get() : nullptr;
}

void ContactWorld::RunPass() {
    if (_running) return;  // a listener asked for a pass from inside one
    _running = true;
    _active.clear();
    _footprints.clear();
    for (const Entry& e : _colliders) {
        const BoxCollider* c = e.collider.Get();
        if (!c || !c->CanTouch()) continue;
        _active.push_back(e.serial);
        _footprints.push_back(c->ComputeFootprint());
    }
    _now.clear();
    // Since _active ascends, the pairs come out sorted with the lower serial first, as
    // set_difference and binary_search require: serials 1, 2, 5 give (1,2), (1,5), (2,5).
    for (size_t i = 0; i < _active.size(); ++i)
        for (size_t j = i + 1; j < _active.size(); ++j)
            if (_footprints[i].Overlaps(_footprints[j])) _now.emplace_back(_active[i], _active[j]);

    std::vector<Pair> ended, started;
    // With (1,2), (1,5) before and (1,5), (2,5) now, (1,2) has ended and (2,5) has started.
    std::set_difference(_touching.begin(), _touching.end(), _now.begin(), _now.end(),
                        std::back_inserter(ended));
    std::set_difference(_now.begin(), _now.end(), _touching.begin(), _touching.end(),
                        std::back_inserter(started));
    // Swapped before reporting, so a listener that calls Touching gets this pass's answer.
    _touching.swap(_now);

    for (const Pair& p : ended)
        Report(p, false);
    for (const Pair& p : started)
        Report(p, true);
    _running = false;
    std::erase_if(_colliders, [](const Entry& e) { return !e.collider; });
}

void ContactWorld::Report(const Pair& pair, bool enter) {
    const std::pair<uint64_t, uint64_t> sides[] = {{pair.first, pair.second}, {pair.second, pair.first}};
    for (const auto& [ownSerial, otherSerial] : sides) {
        BoxCollider* own = Lookup(ownSerial);
        if (!own || !own->CanTouch()) continue;
        // Listeners may change the object's components while they run: take them first.
        std::vector<Ref<Component>> listeners;
        const SceneObject& object = own->sceneObject();
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (c->IsAlive() && dynamic_cast<IContactListener*>(c)) listeners.emplace_back(c);
        }
        for (const Ref<Component>& ref : listeners) {
            // The previous listener may have removed either collider. A removed partner ends the
            // exit reports too, while a merely disabled one does not.
            own = Lookup(ownSerial);
            BoxCollider* other = Lookup(otherSerial);
            // An enter needs both sides able to touch; an exit is heard by a side that still can.
            if (!own || !own->CanTouch() || !other || (enter && !other->CanTouch())) break;
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<IContactListener*>(c);
            if (enter)
                listener->OnContactEnter(*own, *other);
            else
                listener->OnContactExit(*own, *other);
        }
    }
}

// A collider paired with itself gives false, as RunPass never stores such a pair.
bool ContactWorld::Touching(const BoxCollider& a, const BoxCollider& b) const {
    const Pair key = a.serial() < b.serial() ? Pair{a.serial(), b.serial()} : Pair{b.serial(), a.serial()};
    return std::binary_search(_touching.begin(), _touching.end(), key);
}

size_t ContactWorld::colliderCount() const {
    return static_cast<size_t>(
        std::count_if(_colliders.begin(), _colliders.end(), [](const Entry& e) { return bool(e.collider); }));
}

}  // namespace quillo::platform
