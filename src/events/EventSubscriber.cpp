/*
 * Records the type and key of each handler it registers, so that Dispose can unregister them from
 * the same dispatcher. The weak token tells whether that dispatcher still exists. Moves carry
 * records, pointer and token together.
 */
#include "events/EventSubscriber.h"

namespace quillo {

EventSubscriber::EventSubscriber(EventSubscriber&& other) noexcept
    : _subscriptions(std::move(other._subscriptions)),
      _dispatcher(other._dispatcher),
      _alive(std::move(other._alive)) {
    other._subscriptions.clear();
    other._dispatcher = nullptr;
}

EventSubscriber& EventSubscriber::operator=(EventSubscriber&& other) noexcept {
    if (this != &other) {
        // The handlers held so far must go first: once their keys are overwritten, nothing here
        // could unregister them.
        Dispose();
        _subscriptions = std::move(other._subscriptions);
        _dispatcher = other._dispatcher;
        _alive = std::move(other._alive);
        other._subscriptions.clear();
        other._dispatcher = nullptr;
    }
    return *this;
}

void EventSubscriber::Add(const EventType& type, std::unique_ptr<detail::EventHandler> handler) {
    EventDispatcher& current = EventDispatcher::Instance();
    // A new dispatcher may reuse a dead one's address, so equal pointers alone are not enough.
    if (_dispatcher != &current || _alive.expired()) {
        if (!_subscriptions.empty() && !_alive.expired()) {
            throw std::logic_error("an EventSubscriber cannot hold subscriptions of two game contexts");
        }
        // Subscriptions of a context that has gone went with its dispatcher.
        _subscriptions.clear();
        _dispatcher = &current;
        _alive = current.AliveToken();
    }
    const HandlerKey key = handler->Key();
    // Reserving first keeps push_back from throwing after Register, which would leave a handler
    // that Dispose cannot find.
    _subscriptions.reserve(_subscriptions.size() + 1);
    current.Register(type, std::move(handler));
    _subscriptions.push_back({&type, key});
}

void EventSubscriber::Dispose() noexcept {
    if (_subscriptions.empty()) return;
    // Once the token has expired, _dispatcher dangles.
    if (!_alive.expired()) {
        for (const Subscription& s : _subscriptions)
            _dispatcher->Unregister(*s.type, s.key);
    }
    _subscriptions.clear();
}

}  // namespace quillo
