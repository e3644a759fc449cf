#include "timing/DelayCallBack.h"

#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace quillo {

ActionEvent* ActionEventPool::Take() {
    if (!_idle.empty()) {
        ActionEvent* entry = _idle.back();
        _idle.pop_back();
        return entry;
    }
    // Room for this entry in the idle stack first, so a failure leaves the pool as it was.
    _idle.reserve(_entries.size() + 1);
    _entries.push_back(std::make_unique<ActionEvent>());
    return _entries.back().get();
}

void ActionEventPool::Give(ActionEvent* entry) noexcept {
    _idle.push_back(entry);
}

DelayCallBack::DelayCallBack(const platform::Clock& clock, std::shared_ptr<ActionEventPool> pool)
    : _clock(&clock), _pool(pool ? std::move(pool) : std::make_shared<ActionEventPool>()) {}

DelayCallBack::~DelayCallBack() {
    while (_head) {
        ActionEvent* entry = _head;
        Unlink(entry);
        Recycle(entry);
    }
}

int DelayCallBack::Add(double time, std::function<void()> callback) {
    try {
        // A due time that is not a number would never run and would hold back every later call.
        if (std::isnan(time)) {
            platform::Log::Error("DelayCallBack.Add: the delay is not a number");
            return 0;
        }
        ActionEvent* entry = _pool->Take();
        _counter = _counter == INT_MAX ? 1 : _counter + 1;
        entry->ID = _counter;
        entry->Handler = std::move(callback);
        entry->TimeStamp = _clock->RealtimeSinceStartup() + time;
        entry->_pass = _pass;
        InsertSorted(entry);
        return entry->ID;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("DelayCallBack.Add: ") + e.what());
    } catch (...) {
        platform::Log::Error("DelayCallBack.Add: unknown failure");
    }
    return 0;
}

void DelayCallBack::Remove(int id) {
    if (!_head || id == 0) return;
    ActionEvent* entry = Find(id);
    if (!entry) return;
    Unlink(entry);
    Recycle(entry);
}

void DelayCallBack::Update() {
    if (!_head) return;
    const double now = _clock->RealtimeSinceStartup();
    const uint64_t pass = ++_pass;
    for (;;) {
        // The soonest due call that was pending before this pass began. Calls added during the pass
        // are only passed over when their delay was negative, which is rare, so this stays a look at
        // the head in practice. The walk restarts after every call, since a callback may cancel any
        // entry.
        ActionEvent* entry = _head;
        while (entry && entry->TimeStamp < now && entry->_pass >= pass)
            entry = entry->_next;
        if (!entry || !(entry->TimeStamp < now)) break;
        Unlink(entry);
        // The entry goes back to the pool before the call, so whatever the callback schedules or
        // cancels, and whether it returns or throws, nothing is left half-linked.
        std::function<void()> handler = std::move(entry->Handler);
        Recycle(entry);
        if (handler) handler();
    }
}

ActionEvent* DelayCallBack::Find(int id) const {
    if (id == 0) return nullptr;
    for (ActionEvent* e = _head; e; e = e->_next)
        if (e->ID == id) return e;
    return nullptr;
}

void DelayCallBack::InsertSorted(ActionEvent* entry) {
    // Before the first entry due at the same time or later: equal due times run newest first. A call
    // due after every pending one (the usual case of growing delays) goes straight to the end.
    ActionEvent* at = _tail && entry->TimeStamp > _tail->TimeStamp ? nullptr : _head;
    while (at && entry->TimeStamp > at->TimeStamp)
        at = at->_next;
    entry->_next = at;
    entry->_prev = at ? at->_prev : _tail;
    if (entry->_prev)
        entry->_prev->_next = entry;
    else
        _head = entry;
    if (at)
        at->_prev = entry;
    else
        _tail = entry;
    ++_count;
}

void DelayCallBack::Unlink(ActionEvent* entry) {
    if (entry->_prev)
        entry->_prev->_next = entry->_next;
    else
        _head = entry->_next;
    if (entry->_next)
        entry->_next->_prev = entry->_prev;
    else
        _tail = entry->_prev;
    entry->_prev = entry->_next = nullptr;
    --_count;
}

void DelayCallBack::Recycle(ActionEvent* entry) {
    entry->ID = 0;
    entry->Handler = nullptr;  // releases what the callback captured
    _pool->Give(entry);
}

}  // namespace quillo
