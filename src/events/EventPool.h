#pragma once
// Idle event objects, one stack per event type. Raising an event takes the top object of its type's
// stack (or creates one when the stack is empty) and gives it back when the dispatch ends, so a type
// that has been raised once costs no allocation afterwards. Stacks are never trimmed: each grows to the
// largest number of events of its type that were live at once (raised inside one another).

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "events/Event.h"
#include "events/EventType.h"
#include "events/detail/TypeTable.h"

namespace quillo {

template <class X>
concept PooledEvent = std::is_base_of_v<IEvent, X> && std::is_default_constructible_v<X>;

class EventPool {
public:
    static constexpr std::size_t kInitialCapacity = 4;
    using Stack = std::vector<std::unique_ptr<IEvent>>;

    // The pool of the current game context.
    static EventPool& Instance();

    // An event of type X initialised with the payload values; they must match X's initialiser.
    template <PooledEvent X, class... A>
    std::unique_ptr<X> Get(A&&... params) {
        std::unique_ptr<X> evt = GetOrCreate<X>();
        evt->X::Initialize(std::forward<A>(params)...);
        return evt;
    }

    // Takes an event back: Release(), then onto the stack of its type. The event must be exactly an X
    // (the stack of X hands its objects out as X).
    template <PooledEvent X>
    void Recycle(std::unique_ptr<X> evt) {
        if (!evt) return;
        if (typeid(*evt) != typeid(X)) {
            throw std::invalid_argument("an event can only go back to the pool of its own type");
        }
        RecycleExact(EventTypeOf<X>(), std::move(evt));
    }

    // The top idle object of X, or a new one. Not initialised.
    template <PooledEvent X>
    std::unique_ptr<X> GetOrCreate() {
        if (std::unique_ptr<IEvent> idle = Get(EventTypeOf<X>())) {
            return std::unique_ptr<X>(static_cast<X*>(idle.release()));
        }
        return std::make_unique<X>();
    }

    // The top idle object of the type, or null.
    std::unique_ptr<IEvent> Get(const EventType& type) {
        Stack* stack = _recycler.Find(&type);
        if (!stack || stack->empty()) return nullptr;
        std::unique_ptr<IEvent> top = std::move(stack->back());
        stack->pop_back();
        return top;
    }

    // Recycle for an event whose runtime type is known to be `type`.
    void RecycleExact(const EventType& type, std::unique_ptr<IEvent> evt) {
        Push(StackFor(type), std::move(evt));
    }

    // Idle objects of X (0 when X has no stack).
    template <class X>
    std::size_t IdleCount() const {
        const Stack* stack = _recycler.Find(&EventTypeOf<X>());
        return stack ? stack->size() : 0;
    }
    template <class X>
    bool HasStack() const {
        return _recycler.Find(&EventTypeOf<X>()) != nullptr;
    }

    // The stack of the type, created with the initial capacity when missing. Its address stays valid
    // for the life of the pool.
    Stack& StackFor(const EventType& type);
    static void Push(Stack& stack, std::unique_ptr<IEvent> evt) {
        evt->Release();
        stack.push_back(std::move(evt));
    }

private:
    detail::TypeTable<Stack> _recycler;
};

}  // namespace quillo
