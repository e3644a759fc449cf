#pragma once
// The one place every single instance of the game lives. The app builds a context at start with its
// platform services; a test builds a fresh one and tears it down, so no state survives between tests.
// While installed, the context's runtime log is the one the platform Log facade writes to.

#include <cassert>
#include <memory>
#include <type_traits>
#include <vector>

namespace quillo::platform {
class Logger;
class Runtime;
}  // namespace quillo::platform

namespace quillo {

class GameContext {
public:
    explicit GameContext(std::unique_ptr<platform::Runtime> runtime);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The installed context. Installing happens in the constructor; the destructor uninstalls. Inline:
    // every typed event and most managers look it up.
    static GameContext& Current() {
        if (!s_current) [[unlikely]]
            ThrowNoContext();
        return *s_current;
    }
    static bool HasCurrent() { return s_current != nullptr; }
    static GameContext* CurrentOrNull() { return s_current; }

    // Installs context (its log bound too) for a while, then the one before it again: a long job with a
    // context of its own (the hints' solve) works in it a slice at a time between the game's frames.
    class Switch {
    public:
        explicit Switch(GameContext& context);
        ~Switch();
        Switch(const Switch&) = delete;
        Switch& operator=(const Switch&) = delete;

    private:
        GameContext* _previous;
        platform::Logger* _previousLog;
    };

    platform::Runtime& Runtime() { return *_runtime; }

    // The single instance of T, created on first use: with T(GameContext&) when T has that constructor
    // (so it takes what it uses from this context once, when it is made), otherwise with its default
    // constructor. Instances are destroyed in reverse order of creation when the context goes away.
    template <class T>
    T& Get() {
        if (T* existing = Find<T>()) return *existing;
        auto owned = std::make_unique<Holder<T>>(*this);
        T* instance = &owned->value;
        const size_t slot = SlotOf<T>();
        if (_slots.size() <= slot) _slots.resize(slot + 1, nullptr);
        _slots[slot] = instance;
        _order.push_back({slot, std::move(owned)});
        return *instance;
    }

    template <class T>
    T* Find() {
        const size_t slot = SlotOf<T>();
        return slot < _slots.size() ? static_cast<T*>(_slots[slot]) : nullptr;
    }

    // Forgets (and destroys) the instance of T, if any.
    template <class T>
    void Drop() {
        const size_t slot = SlotOf<T>();
        if (slot >= _slots.size() || !_slots[slot]) return;
        _slots[slot] = nullptr;
        for (auto it = _order.begin(); it != _order.end(); ++it) {
            if (it->slot == slot) {
                _order.erase(it);
                break;
            }
        }
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(GameContext& context) : value(Make(context)) {}
        static T Make(GameContext& context) {
            if constexpr (std::is_constructible_v<T, GameContext&>) {
                return T(context);
            } else {
                (void)context;
                return T{};
            }
        }
        T value;
    };

    // Every type that is ever asked for gets a small number of its own, so lookups are an index.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

    struct Owned {
        size_t slot;
        std::unique_ptr<HolderBase> holder;
    };

    [[noreturn]] static void ThrowNoContext();
    static inline GameContext* s_current = nullptr;

    std::unique_ptr<platform::Runtime> _runtime;
    std::vector<void*> _slots;  // by type slot; null when there is no instance
    std::vector<Owned> _order;  // creation order
    GameContext* _previous = nullptr;
    platform::Logger* _previousLog = nullptr;
};

}  // namespace quillo
