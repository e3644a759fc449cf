#include "events/EventDispatcher.h"

#include <string>

#include "util/GameContext.h"

namespace quillo {

EventDispatcher::EventDispatcher() : _alive(std::make_shared<char>(0)) {}

EventDispatcher::~EventDispatcher() = default;

EventDispatcher& EventDispatcher::Instance() {
    return GameContext::Current().Get<EventDispatcher>();
}

void EventDispatcher::Register(const EventType& type, std::unique_ptr<detail::EventHandler> handler) {
    HandlerList* list = _actions.Find(&type);
    if (!list) {
        list = &_actions.FindOrCreate(&type);
        list->entries.reserve(kInitialCapacity);
    }
    list->entries.push_back(std::move(handler));
    ++list->version;
}

bool EventDispatcher::Unregister(const EventType& type, const HandlerKey& key) {
    HandlerList* list = _actions.Find(&type);
    if (!list) return false;
    for (auto it = list->entries.begin(); it != list->entries.end(); ++it) {
        if (*it && (*it)->Key() == key) {
            if (list->walks > 0) list->retired.push_back(std::move(*it));
            list->entries.erase(it);
            ++list->version;
            return true;
        }
    }
    return false;
}

void EventDispatcher::ThrowMalformedEntry(const EventType& type, const detail::EventHandler* handler) {
    if (!handler) throw std::logic_error("empty handler entry in the list of " + std::string(type.name));
    throw std::logic_error("a handler of " + std::string(handler->Type().name) + " is in the list of " +
                           std::string(type.name));
}

void EventDispatcher::ThrowListChanged(const EventType& type) {
    throw EventListChangedError("the handler list of " + std::string(type.name) +
                                " was changed during its dispatch");
}

}  // namespace quillo
