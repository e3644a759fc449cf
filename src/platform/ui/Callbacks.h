#pragma once
// A list of callbacks. Invoking runs the callbacks present when the call began; a callback may add or
// remove callbacks, or destroy the list's owner, while it runs.

#include <functional>
#include <memory>
#include <vector>

namespace quillo::platform::ui {

template <class... Args>
class Callbacks {
public:
    using Fn = std::function<void(Args...)>;
    using Id = int;

    Id Add(Fn fn) {
        auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(fn)});
        _entries.push_back(entry);
        return entry->id;
    }
    void Remove(Id id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                _entries.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& e : _entries)
            e->removed = true;
        _entries.clear();
    }
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = _entries;  // the owner may go away while a callback runs
        for (const auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        Id id;
        Fn fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    Id _nextId = 1;
};

}  // namespace quillo::platform::ui
