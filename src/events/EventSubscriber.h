#pragma once
// The subscriptions of one owner. Every object that handles typed events owns a subscriber, subscribes
// through it and disposes it when it goes away (the destructor disposes too). A disposed subscriber
// can be used again.
//
//     _subscriber.Subscribe<GameStartEvent>(this, &GameView::OnGameStart);
//     _subscriber.Subscribe<GameWinEvent>([this](GameWinEvent&) { ... });
//
// A member-function handler is identified by its object and method, a callable by itself. The same
// handler may be subscribed twice and is then called twice; Dispose removes one entry per
// subscription.

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "events/EventDispatcher.h"

namespace quillo {

class EventSubscriber {
public:
    EventSubscriber() = default;
    ~EventSubscriber() { Dispose(); }
    EventSubscriber(const EventSubscriber&) = delete;
    EventSubscriber& operator=(const EventSubscriber&) = delete;
    EventSubscriber(EventSubscriber&& other) noexcept;
    EventSubscriber& operator=(EventSubscriber&& other) noexcept;

    // A callable taking X& (a lambda, a std::function, a function pointer).
    template <PooledEvent X, class F>
    requires std::invocable < std::decay_t<F>
    &, X& > void Subscribe(F&& handler) {
        Add(EventTypeOf<X>(),
            std::make_unique<detail::CallableEventHandler<X, std::decay_t<F>>>(std::forward<F>(handler)));
    }

    // target->*method(evt).
    template <PooledEvent X, class T, class M>
    requires std::is_member_function_pointer_v<M> && std::invocable<M, T*, X&>
    void Subscribe(T* target, M method) {
        Add(EventTypeOf<X>(), std::make_unique<detail::MemberEventHandler<X, T, M>>(target, method));
    }

    // Unregisters every subscription of this subscriber, in order, and forgets them.
    void Dispose() noexcept;

    std::size_t SubscriptionCount() const { return _subscriptions.size(); }

private:
    struct Subscription {
        const EventType* type;
        HandlerKey key;
    };

    void Add(const EventType& type, std::unique_ptr<detail::EventHandler> handler);

    std::vector<Subscription> _subscriptions;
    EventDispatcher* _dispatcher = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace quillo
