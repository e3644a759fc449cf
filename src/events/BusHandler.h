#pragma once
// A handler of the named event bus: a callable of zero to four parameters, kept untyped together with
// its parameter count and its identity (target object and method). It is called with the emitted
// argument values, each converted to its parameter type (see detail/ArgumentCast.h).
//
//     BusHandler(this, &UpdateEnergy::_EnergyChange)   // member function: equal to any handler built
//                                                      // the same way for the same object
//     BusHandler(&LogEventItem::TrackUpdateItem)       // static or free function: no target
//     BusHandler::Bind(this, 1, [this](int limit) {})  // a lambda named by its owner and a number

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "events/EventValue.h"
#include "events/HandlerKey.h"
#include "events/detail/ArgumentCast.h"

namespace quillo {

namespace detail {

template <class... P>
struct ParamList {
    static constexpr int kCount = static_cast<int>(sizeof...(P));
    static constexpr bool kAccepted = (kAcceptedParam<P> && ...);
};

template <class F>
struct CallableSignature;
template <class R, class... P>
struct CallableSignature<R (*)(P...)> {
    using Params = ParamList<P...>;
};
template <class R, class... P>
struct CallableSignature<R (*)(P...) noexcept> {
    using Params = ParamList<P...>;
};
template <class R, class C, class... P>
struct CallableSignature<R (C::*)(P...)> {
    using Params = ParamList<P...>;
};
template <class R, class C, class... P>
struct CallableSignature<R (C::*)(P...) const> {
    using Params = ParamList<P...>;
};
template <class R, class C, class... P>
struct CallableSignature<R (C::*)(P...) noexcept> {
    using Params = ParamList<P...>;
};
template <class R, class C, class... P>
struct CallableSignature<R (C::*)(P...) const noexcept> {
    using Params = ParamList<P...>;
};
// A lambda or function object with one call operator.
template <class F>
requires requires {
    &F::operator();
}
struct CallableSignature<F> : CallableSignature<decltype(&F::operator())> {};

class BusCallable {
public:
    virtual ~BusCallable() = default;
    // args has exactly as many values as the callable has parameters.
    virtual void Invoke(std::string_view key, std::span<const EventValue> args) const = 0;
};

template <class Call, class... P, std::size_t... I>
void CallWithArguments(Call&& call, ParamList<P...>, std::index_sequence<I...>,
                       [[maybe_unused]] std::string_view key,
                       [[maybe_unused]] std::span<const EventValue> args) {
    call(ArgumentAs<ParamType<P>>(args[I], key, I)...);
}

template <class T, class M>
class BusMemberCallable final : public BusCallable {
public:
    using Params = typename CallableSignature<M>::Params;
    BusMemberCallable(T* target, M method) : _target(target), _method(method) {}
    void Invoke(std::string_view key, std::span<const EventValue> args) const override {
        CallWithArguments([this](auto&&... a) { (_target->*_method)(std::forward<decltype(a)>(a)...); },
                          Params{}, std::make_index_sequence<Params::kCount>{}, key, args);
    }

private:
    T* _target;
    M _method;
};

template <class F>
class BusFunctionCallable final : public BusCallable {
public:
    using Params = typename CallableSignature<F>::Params;
    explicit BusFunctionCallable(F function) : _function(std::move(function)) {}
    void Invoke(std::string_view key, std::span<const EventValue> args) const override {
        CallWithArguments([this](auto&&... a) { _function(std::forward<decltype(a)>(a)...); }, Params{},
                          std::make_index_sequence<Params::kCount>{}, key, args);
    }

private:
    F _function;
};

template <class Params>
constexpr void CheckBusParams() {
    static_assert(Params::kCount <= 4, "a named-event handler takes at most four parameters");
    static_assert(Params::kAccepted,
                  "named-event handler parameters are taken by value or by const reference");
}

}  // namespace detail

class BusHandler {
public:
    static constexpr int kMaxParams = 4;

    // target->*method(args...).
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> BusHandler(T* target, M method) {
        using Params = typename detail::CallableSignature<M>::Params;
        detail::CheckBusParams<Params>();
        _key = HandlerKey::ForMember(target, method);
        _paramCount = Params::kCount;
        _callable = std::make_shared<const detail::BusMemberCallable<T, M>>(target, method);
    }

    // A free or static function.
    template <class F>
    requires std::is_function_v<F> BusHandler(F* function) {
        using Params = typename detail::CallableSignature<F*>::Params;
        detail::CheckBusParams<Params>();
        _key = HandlerKey::ForFunction(function);
        _paramCount = Params::kCount;
        _callable = std::make_shared<const detail::BusFunctionCallable<F*>>(function);
    }

    // A callable named by an owner object and a number of the owner's choosing: two handlers with the
    // same owner and number are equal whatever they call.
    template <class F>
    static BusHandler Bind(const void* target, std::uintptr_t slot, F callable) {
        return BusHandler(HandlerKey::ForSlot(target, slot), std::move(callable));
    }

    // A callable equal only to itself (for one-shot handlers, which are never removed by equality).
    template <class F>
    static BusHandler Anonymous(F callable) {
        BusHandler handler(HandlerKey{}, std::move(callable));
        handler._key = HandlerKey::ForInstance(handler._callable.get());
        return handler;
    }

    const HandlerKey& Key() const { return _key; }
    int ParamCount() const { return _paramCount; }
    bool IsEmpty() const { return _callable == nullptr; }
    const std::shared_ptr<const detail::BusCallable>& Callable() const { return _callable; }
    // Empties this entry and hands back its callable.
    std::shared_ptr<const detail::BusCallable> TakeCallable() { return std::move(_callable); }

    // Equal handlers have the same target and the same method.
    bool operator==(const BusHandler& other) const { return _key == other._key; }

private:
    template <class F>
    BusHandler(const HandlerKey& key, F callable) : _key(key) {
        using Params = typename detail::CallableSignature<F>::Params;
        detail::CheckBusParams<Params>();
        _paramCount = Params::kCount;
        _callable = std::make_shared<const detail::BusFunctionCallable<F>>(std::move(callable));
    }

    HandlerKey _key;
    int _paramCount = 0;
    std::shared_ptr<const detail::BusCallable> _callable;
};

}  // namespace quillo
