#pragma once
// Callbacks that know the scene object or component they belong to. A Callback made with an owner is
// skipped by ActionExtend::InvokeSafe once that owner has been destroyed, so a dialog or an ad reply
// that comes back after its screen went away calls nothing.
//
//   Callback<void(bool)> done(this, [this](bool ok) { ShowResult(ok); });   // owned by this component
//   auto click = Callback<void()>::Member(this, &PauseDialog::OnContinue);
//   ActionExtend::InvokeSafe(done, true);

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/Object.h"

namespace quillo {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: an absent callback, like a null pointer
    // A callback without an owner: only its absence is checked.
    template <class F>
    requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, Callback>)
        Callback(F&& fn)
        : _fn(std::forward<F>(fn)) {}  // NOLINT: converts like std::function
    // A callback owned by an engine object. A null owner means none; an owner already destroyed makes a
    // callback that is never called.
    template <class F>
    requires std::is_invocable_r_v<R, F&, Args...> Callback(const platform::Object* owner, F&& fn)
        : _fn(std::forward<F>(fn)) {
        if (owner) {
            _hasOwner = true;
            _owner = owner->LifeToken();
        }
    }
    // A member function of an engine object, owned by it.
    template <class T>
    requires std::is_base_of_v<platform::Object, T>
    static Callback Member(T* owner, R (T::*method)(Args...)) {
        return Callback(owner, [owner, method](Args... args) -> R {
            return (owner->*method)(std::forward<Args>(args)...);
        });
    }

    // Whether a function is set (whatever the owner's state).
    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool HasOwner() const { return _hasOwner; }
    // Whether the callback has an owner that is gone.
    bool IsOwnerDestroyed() const { return _hasOwner && _owner.expired(); }
    // Set, and not owned by a destroyed object.
    bool CanInvoke() const { return _fn && !IsOwnerDestroyed(); }

    // Calls the function unchecked (it must be set).
    R operator()(Args... args) const { return _fn(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> _fn;
    std::weak_ptr<const void> _owner;
    bool _hasOwner = false;
};

namespace ActionExtend {

// Calls the callback if it is set and its owner (if it has one) still exists; otherwise returns the
// empty result (R{}).
template <class R, class... Args, class... Passed>
R InvokeSafe(const Callback<R(Args...)>& callback, Passed&&... args) {
    if (!callback.CanInvoke()) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return callback(std::forward<Passed>(args)...);
}

// A plain function has no owner: it is called when set.
template <class R, class... Args, class... Passed>
R InvokeSafe(const std::function<R(Args...)>& callback, Passed&&... args) {
    if (!callback) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return callback(std::forward<Passed>(args)...);
}

}  // namespace ActionExtend
}  // namespace quillo
