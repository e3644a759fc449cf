#include "events/EventPool.h"

#include "events/EventDispatcher.h"

namespace quillo {

EventPool& EventPool::Instance() {
    return EventDispatcher::Instance().Pool();
}

void EventPool::RecycleExact(const EventType& type, std::unique_ptr<IEvent> evt) {
    evt->Release();
    Stack* stack = _recycler.Find(&type);
    if (!stack) {
        stack = &_recycler.FindOrCreate(&type);
        stack->reserve(kInitialCapacity);
    }
    stack->push_back(std::move(evt));
}

}  // namespace quillo
