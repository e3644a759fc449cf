/*
 * Fetches the pool owned by the current dispatcher and creates stacks on first use, reserving four
 * slots so early recycles need no reallocation.
 */
#include "events/EventPool.h"

#include "events/EventDispatcher.h"

namespace quillo {

EventPool& EventPool::Instance() {
    return EventDispatcher::Instance().Pool();
}

EventPool::Stack& EventPool::StackFor(const EventType& type) {
    if (Stack* existing = _recycler.Find(&type)) return *existing;
    Stack& stack = _recycler.FindOrCreate(&type);
    stack.reserve(kInitialCapacity);
    return stack;
}

}  // namespace quillo
