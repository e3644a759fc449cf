#pragma once
// Raises typed events. Each event type has a list of handlers in the order they were registered;
// raising an event of type X calls exactly the handlers of X (not those of its base classes) with one
// pooled event object, then gives the object back to the pool. The dispatcher and its pool are one
// instance per game context.
//
// Failures: a handler that throws ends the dispatch and the exception reaches the sender; the event is
// then not recycled. A handler of X that changes the handler list of X (a subscribe to X, or a dispose
// that removes an entry of X) makes the dispatch fail with EventListChangedError once it returns.
// Handlers of other types may come and go at any time, and raising events inside a handler is fine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "events/Event.h"
#include "events/EventPool.h"
#include "events/EventType.h"
#include "events/HandlerKey.h"
#include "events/detail/TypeTable.h"
#include "util/GameContext.h"

namespace quillo {

class IEventSender;

// The handler list of an event type changed while that type was being dispatched.
class EventListChangedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// One entry of a handler list: a callable for one event type, with its identity.
class EventHandler {
public:
    EventHandler(const EventType& type, const HandlerKey& key) : _type(&type), _key(key) {}
    virtual ~EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    const EventType& Type() const { return *_type; }
    const HandlerKey& Key() const { return _key; }

    // evt is an object of Type().
    virtual void Invoke(IEvent& evt) = 0;

protected:
    void SetKey(const HandlerKey& key) { _key = key; }

private:
    const EventType* _type;
    HandlerKey _key;
};

template <class X, class F>
class CallableEventHandler final : public EventHandler {
public:
    explicit CallableEventHandler(F callable)
        : EventHandler(EventTypeOf<X>(), HandlerKey{}), _callable(std::move(callable)) {
        SetKey(HandlerKey::ForInstance(this));
    }
    void Invoke(IEvent& evt) override { _callable(static_cast<X&>(evt)); }

private:
    F _callable;
};

template <class X, class T, class M>
class MemberEventHandler final : public EventHandler {
public:
    MemberEventHandler(T* target, M method)
        : EventHandler(EventTypeOf<X>(), HandlerKey::ForMember(target, method)),
          _target(target),
          _method(method) {}
    void Invoke(IEvent& evt) override { (_target->*_method)(static_cast<X&>(evt)); }

private:
    T* _target;
    M _method;
};

}  // namespace detail

class EventDispatcher {
public:
    static constexpr std::size_t kInitialCapacity = 4;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher of the current game context. The last answer is kept beside the context it came
    // from (the dispatcher forgets it when it goes away), so a raise costs no lookup in the context.
    static EventDispatcher& Instance() {
        if (GameContext::CurrentOrNull() == s_cachedContext && s_cached) [[likely]]
            return *s_cached;
        return LookUpInstance();
    }

    // Raises an event of type X with the payload values, which must match X's initialiser. The
    // sender is not passed on: handlers receive only the event.
    template <PooledEvent X, class... A>
    requires requires(X& evt, A&&... params) { evt.X::Initialize(std::forward<A>(params)...); }
    static void DispatchEvent(const IEventSender& sender, A&&... params) {
        (void)sender;
        Instance().Dispatch<X>(std::forward<A>(params)...);
    }

    template <PooledEvent X, class... A>
    void Dispatch(A&&... params) {
        const ListCache& cached = s_listOf<X>;
        HandlerList* list = cached.serial == _serial ? cached.list : nullptr;
        // The last object the list gave back is, as a rule, still the top of its idle stack; when no
        // raise of X is running it is filled and used where it lies, and stays in the pool.
        X* evt = list ? static_cast<X*>(list->top) : nullptr;
        if (evt && list->walks == 0 && list->malformed == 0 && !list->idle->empty() &&
            list->idle->back().get() == evt) [[likely]] {
            list->borrowed = evt;
            evt->X::Initialize(std::forward<A>(params)...);
            try {
                Walk(*list, EventTypeOf<X>(), *evt);
            } catch (...) {
                DropBorrowed(*list);
                throw;
            }
            list->borrowed = nullptr;
            // The object is exactly an X, so X's own Release is the one to run (and an empty one costs
            // nothing).
            evt->X::Release();
            return;
        }
        DispatchTaking<X>(std::forward<A>(params)...);
    }

    EventPool& Pool() { return _pool; }

    // Internal to the library: game code subscribes through an EventSubscriber.
    void Register(const EventType& type, std::unique_ptr<detail::EventHandler> handler);
    // Removes the first entry of the type whose identity equals key. Returns whether one was found.
    bool Unregister(const EventType& type, const HandlerKey& key);

    // Entries in the handler list of X; -1 when X has no list.
    template <class X>
    int HandlerCount() const {
        const HandlerList* list = ListOf(TypeIndex<X>());
        return list ? static_cast<int>(list->entries.size()) : -1;
    }

    // Lets an EventSubscriber tell whether this dispatcher still exists.
    std::weak_ptr<const void> AliveToken() const { return _alive; }

private:
    struct HandlerList {
        std::vector<std::unique_ptr<detail::EventHandler>> entries;
        std::uint64_t version = 0;  // bumped by every change of entries
        int walks = 0;              // dispatches of this type in progress
        // Entries removed during a walk; one of them may be running, so they live until the walk ends.
        std::vector<std::unique_ptr<detail::EventHandler>> retired;
        EventPool::Stack* idle = nullptr;  // the pool's stack of this type, once known
        IEvent* top = nullptr;             // the object last given back: a hint, checked before use
        IEvent* borrowed = nullptr;        // the idle object the outermost raise uses in place
        int malformed = 0;                 // entries that are empty or of another type
    };

    // A small number per event type (the same for every dispatcher), so its handler list is found by
    // index.
    static std::size_t IndexOf(const EventType& type);
    template <class X>
    static std::size_t TypeIndex() {
        static const std::size_t index = IndexOf(EventTypeOf<X>());
        return index;
    }

    HandlerList* ListOf(std::size_t index) const {
        return index < _byIndex.size() ? _byIndex[index] : nullptr;
    }

    // The list of X in the dispatcher that last raised X, found without a lookup. Dispatchers are told
    // apart by a serial number, which no later dispatcher shares even at the same address.
    struct ListCache {
        std::uint64_t serial;  // 0: none yet (serials start at 1)
        HandlerList* list;
    };
    template <class X>
    static inline ListCache s_listOf{0, nullptr};
    template <class X>
    HandlerList* FindAndCache() {
        HandlerList* list = ListOf(TypeIndex<X>());
        if (list) s_listOf<X> = ListCache{_serial, list};
        return list;
    }

    // A raise that cannot use an object in place: the first raise of X, a raise inside a handler of X,
    // or one after the pool was used directly. Takes an idle object (or a new one) and gives it back.
    template <PooledEvent X, class... A>
    [[gnu::noinline]] void DispatchTaking(A&&... params) {
        const EventType& type = EventTypeOf<X>();
        HandlerList* list = FindAndCache<X>();
        if (!list) {
            // Nobody ever subscribed to X: the event is made and dropped, never pooled.
            (void)_pool.Get<X>(std::forward<A>(params)...);
            return;
        }
        if (list->malformed) ThrowMalformedEntry(*list, type);
        std::unique_ptr<X> taken = TakeIdle<X>(*list);
        taken->X::Initialize(std::forward<A>(params)...);
        Walk(*list, type, *taken);
        taken->X::Release();
        if (!list->idle) list->idle = &_pool.StackFor(type);
        list->top = taken.get();
        list->idle->push_back(std::move(taken));
    }

    class WalkScope {
    public:
        explicit WalkScope(HandlerList& list) : _list(list) { ++_list.walks; }
        ~WalkScope() {
            if (--_list.walks == 0 && !_list.retired.empty()) _list.retired.clear();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        HandlerList& _list;
    };

    // An idle object of X for a raise that cannot use one in place: never the one that the outermost
    // raise is using.
    template <class X>
    std::unique_ptr<X> TakeIdle(HandlerList& list) {
        EventPool::Stack* idle = list.idle;
        if (idle && !idle->empty()) {
            auto at = idle->end() - 1;
            if (at->get() == list.borrowed) {
                if (at == idle->begin()) return std::make_unique<X>();
                --at;
            }
            std::unique_ptr<IEvent> taken = std::move(*at);
            idle->erase(at);
            return std::unique_ptr<X>(static_cast<X*>(taken.release()));
        }
        return _pool.GetOrCreate<X>();
    }

    // A raise that used its object in place failed: the object is not recycled.
    static void DropBorrowed(HandlerList& list) noexcept;

    // Calls the entries in order. The list is read in place, so a change made by a handler is seen
    // (and reported) as soon as it returns.
    static void Walk(HandlerList& list, const EventType& type, IEvent& evt) {
        WalkScope scope(list);
        const std::uint64_t version = list.version;
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            // Entries are checked as they are registered (see malformed).
            list.entries[i]->Invoke(evt);
            if (list.version != version) [[unlikely]]
                ThrowListChanged(type);
        }
    }

    [[noreturn]] static void ThrowMalformedEntry(const HandlerList& list, const EventType& type);
    static EventDispatcher& LookUpInstance();
    [[noreturn]] static void ThrowListChanged(const EventType& type);

    static inline const GameContext* s_cachedContext = nullptr;
    static inline EventDispatcher* s_cached = nullptr;

    detail::TypeTable<HandlerList> _actions;
    std::vector<HandlerList*> _byIndex;  // the lists of _actions by type index; null where none
    std::uint64_t _serial;
    EventPool _pool;
    std::shared_ptr<const void> _alive;
};

}  // namespace quillo
