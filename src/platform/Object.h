#pragma once
// Base of everything that lives in the scene (objects and their components), and the weak reference
// that empties when its object is destroyed.

#include <memory>
#include <string>
#include <type_traits>

namespace quillo::platform {

class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Whether Destroy or DestroyImmediate has not yet taken effect on this object.
    bool IsAlive() const { return _life != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return _life; }

protected:
    // Called exactly once when the object is destroyed: every weak reference empties from here on.
    void EndLife() { _life.reset(); }

private:
    std::shared_ptr<char> _life;
};

// A weak reference to an Object (or a subclass). It turns empty when the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
        if (object && object->IsAlive()) {
            _token = object->LifeToken();
            _ptr = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _token.expired() ? nullptr : _ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when this reference once pointed at an object that is now destroyed.
    bool IsDestroyed() const { return _ptr != nullptr && _token.expired(); }
    void Reset() {
        _token.reset();
        _ptr = nullptr;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    std::weak_ptr<const void> _token;
    T* _ptr = nullptr;
};

}  // namespace quillo::platform
