#pragma once
// The one place every single instance of the game lives. The app builds a context at start with its
// platform services; a test builds a fresh one and tears it down, so no state survives between tests.

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace quillo::platform {
class Runtime;
}

namespace quillo {

class GameContext {
public:
    explicit GameContext(std::unique_ptr<platform::Runtime> runtime);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The installed context. Installing happens in the constructor; the destructor uninstalls.
    static GameContext& Current();
    static bool HasCurrent();

    platform::Runtime& Runtime() { return *_runtime; }

    // The single instance of T, created with its default constructor on first use. Instances are
    // destroyed in reverse order of creation when the context goes away.
    template <class T>
    T& Get() {
        if (T* existing = Find<T>()) return *existing;
        auto owned = std::make_unique<Holder<T>>();
        T* instance = &owned->value;
        _instances.emplace(std::type_index(typeid(T)), instance);
        _order.push_back(std::move(owned));
        return *instance;
    }

    template <class T>
    T* Find() {
        auto it = _instances.find(std::type_index(typeid(T)));
        return it == _instances.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Forgets (and destroys) the instance of T, if any.
    template <class T>
    void Drop() {
        auto it = _instances.find(std::type_index(typeid(T)));
        if (it == _instances.end()) return;
        void* ptr = it->second;
        _instances.erase(it);
        for (auto h = _order.begin(); h != _order.end(); ++h) {
            if ((*h)->Ptr() == ptr) {
                _order.erase(h);
                break;
            }
        }
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void* Ptr() = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        T value{};
        void* Ptr() override { return &value; }
    };

    std::unique_ptr<platform::Runtime> _runtime;
    std::unordered_map<std::type_index, void*> _instances;
    std::vector<std::unique_ptr<HolderBase>> _order;
    GameContext* _previous = nullptr;
};

}  // namespace quillo
