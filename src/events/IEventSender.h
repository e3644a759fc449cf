#pragma once
// Marks the objects that raise typed events. A sender raises an event on itself:
//
//     DispatchEvent<TrackDeletedEvent>(node);
//
// The event type is the template argument; the values that follow must match its initialiser.

#include <utility>

#include "events/EventDispatcher.h"

namespace quillo {

class IEventSender {
public:
    template <PooledEvent X, class... A>
    void DispatchEvent(A&&... params) const {
        EventDispatcher::DispatchEvent<X>(*this, std::forward<A>(params)...);
    }

protected:
    IEventSender() = default;
    ~IEventSender() = default;
};

}  // namespace quillo
