/*
 * Does the slower work behind a typed raise: finding the current dispatcher, changing handler
 * lists and reporting failures. Each list is held in a table keyed by event type and is also
 * reached by index through a vector; Register fills both when it makes a list. Register and
 * Unregister bump the list's version, which a running walk compares after each handler. An emptied
 * list stays in both places, so raises keep finding it.
 */
#include "events/EventDispatcher.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "util/GameContext.h"

namespace quillo {

namespace {
std::uint64_t NextSerial() {
    // Numbers dispatchers apart for the list caches; no game state.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

EventDispatcher::EventDispatcher() : _serial(NextSerial()), _alive(std::make_shared<char>(0)) {}

EventDispatcher::~EventDispatcher() {
    // Without this reset, a later context at the same address would match the cached one and
    // Instance() would return a destroyed dispatcher.
    if (s_cached == this) {
        s_cached = nullptr;
        s_cachedContext = nullptr;
    }
}

EventDispatcher& EventDispatcher::LookUpInstance() {
    GameContext& context = GameContext::Current();
    EventDispatcher& dispatcher = context.Get<EventDispatcher>();
    s_cachedContext = &context;
    s_cached = &dispatcher;
    return dispatcher;
}

std::size_t EventDispatcher::IndexOf(const EventType& type) {
    // Type numbering only: the same for every dispatcher, and no game state.
    static std::mutex guard;
    static std::unordered_map<const EventType*, std::size_t> indices;
    std::lock_guard lock(guard);
    // A new type gets the current map size, so types are numbered 0, 1, 2 in the order they are
    // first asked for.
    return indices.try_emplace(&type, indices.size()).first->second;
}

namespace {
bool Malformed(const detail::EventHandler* handler, const EventType& type) {
    return !handler || &handler->Type() != &type;
}
}  // namespace

void EventDispatcher::Register(const EventType& type, std::unique_ptr<detail::EventHandler> handler) {
    HandlerList* list = _actions.Find(&type);
    if (!list) {
        list = &_actions.FindOrCreate(&type);
        list->entries.reserve(kInitialCapacity);
        const std::size_t index = IndexOf(type);
        // Numbers are shared by all dispatchers, so gaps can occur: index 5 on an empty vector
        // makes six slots, five of them null.
        if (_byIndex.size() <= index) _byIndex.resize(index + 1, nullptr);
        _byIndex[index] = list;
    }
    // Tested before the move below, which leaves handler null.
    if (Malformed(handler.get(), type)) ++list->malformed;
    list->entries.push_back(std::move(handler));
    ++list->version;
}

bool EventDispatcher::Unregister(const EventType& type, const HandlerKey& key) {
    HandlerList* list = _actions.Find(&type);
    if (!list) return false;
    for (auto it = list->entries.begin(); it != list->entries.end(); ++it) {
        if (*it && (*it)->Key() == key) {
            if (Malformed(it->get(), type)) --list->malformed;
            if (list->walks > 0) list->retired.push_back(std::move(*it));
            list->entries.erase(it);
            ++list->version;
            return true;
        }
    }
    return false;
}

void EventDispatcher::DropBorrowed(HandlerList& list) noexcept {
    if (list.idle) {
        for (auto it = list.idle->begin(); it != list.idle->end(); ++it) {
            // Found by address, since raises nested in the failed one may have pushed their own
            // objects on top.
            if (it->get() == list.borrowed) {
                list.idle->erase(it);
                break;
            }
        }
    }
    list.borrowed = nullptr;
    list.top = nullptr;
}

void EventDispatcher::ThrowMalformedEntry(const HandlerList& list, const EventType& type) {
    const detail::EventHandler* handler = nullptr;
    for (const auto& entry : list.entries) {
        if (Malformed(entry.get(), type)) {
            handler = entry.get();
            break;
        }
    }
    // A null first offender leaves handler null too, so this message covers an empty entry.
    if (!handler) throw std::logic_error("empty handler entry in the list of " + std::string(type.name));
    throw std::logic_error("a handler of " + std::string(handler->Type().name) + " is in the list of " +
                           std::string(type.name));
}

void EventDispatcher::ThrowListChanged(const EventType& type) {
    throw EventListChangedError("the handler list of " + std::string(type.name) +
                                " was changed during its dispatch");
}

}  // namespace quillo
