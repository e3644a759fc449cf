#pragma once
// A small open-addressing table from an event type to an owned value. Lookups are a multiply, a mask
// and usually one compare, which keeps the cost of raising an event close to that of a direct call.
// Values are heap objects, so a reference stays valid while the table grows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "events/EventType.h"

namespace quillo::detail {

template <class V>
class TypeTable {
public:
    V* Find(const EventType* key) const {
        if (_size == 0) return nullptr;
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = _slots[i];
            if (slot.key == key) return slot.value.get();
            if (slot.key == nullptr) return nullptr;
        }
    }

    V& FindOrCreate(const EventType* key) {
        if (V* existing = Find(key)) return *existing;
        if ((_size + 1) * 2 > _slots.size()) Grow();
        auto value = std::make_unique<V>();
        V& result = *value;
        Insert(key, std::move(value));
        ++_size;
        return result;
    }

    std::size_t size() const { return _size; }

    template <class F>
    void ForEach(F&& visit) const {
        for (const Slot& slot : _slots) {
            if (slot.key) visit(*slot.key, *slot.value);
        }
    }

private:
    struct Slot {
        const EventType* key = nullptr;
        std::unique_ptr<V> value;
    };

    static std::size_t Hash(const EventType* key) {
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 32);
    }

    void Insert(const EventType* key, std::unique_ptr<V> value) {
        const std::size_t mask = _slots.size() - 1;
        std::size_t i = Hash(key) & mask;
        while (_slots[i].key != nullptr)
            i = (i + 1) & mask;
        _slots[i].key = key;
        _slots[i].value = std::move(value);
    }

    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots = std::vector<Slot>(old.empty() ? 16 : old.size() * 2);
        for (Slot& slot : old) {
            if (slot.key) Insert(slot.key, std::move(slot.value));
        }
    }

    std::vector<Slot> _slots;
    std::size_t _size = 0;
};

}  // namespace quillo::detail
