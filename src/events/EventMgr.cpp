/*
 * Stores handlers under text keys and calls them, with all state in one EventBus taken from the
 * current game context. An emit hands the same arguments to the global, one-shot and regular
 * handlers of its key in turn. Regular and global passes look their list up again at each step,
 * and removals reach them through the stack of PassFrames. A one-shot pass instead shares
 * ownership of its list and empties entries in place, leaving the sweep for the end.
 */
#include "events/EventMgr.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "util/GameContext.h"

namespace quillo {
namespace {

// Being transparent, together with equal_to<>, lets find() take a string_view without building a
// std::string for each lookup.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using HandlerLists = std::unordered_map<std::string, std::vector<BusHandler>, KeyHash, std::equal_to<>>;

// The one-shot list of a key. A pass holds on to it even if the key is cleared meanwhile; empty entries
// are swept only by the outermost pass, so nested emits of the key never move entries under an outer
// pass.
struct OnceList {
    std::vector<BusHandler> entries;
    int walks = 0;
};
using OnceLists = std::unordered_map<std::string, std::shared_ptr<OnceList>, KeyHash, std::equal_to<>>;

using BackFunctions =
    std::unordered_map<std::string, std::shared_ptr<const EventMgr::BackFunction>, KeyHash, std::equal_to<>>;

// A regular or global pass in progress: which list, and the position being called.
struct PassFrame {
    // Compared by address, which tells a regular pass from a global pass over the same key.
    const HandlerLists* lists;
    // A view, not a copy: the emitter's text must outlive the pass.
    std::string_view key;
    std::size_t position;
    bool lostUncalled = false;  // a handler before `position` (not yet called) was removed
};

class EventBus {
public:
    HandlerLists methods;
    OnceLists methodsOnce;
    BackFunctions methodsBack;
    HandlerLists methodsGlobal;
    std::string keyBuffer;
    // Innermost pass last; an emit made inside a handler pushes its frames on top of the outer
    // ones.
    std::vector<PassFrame*> passes;

    // Marks the passes over lists/key that still had to call a handler at an index below `removed`
    // (or any handler, when the whole key goes).
    void NoteRemoval(const HandlerLists& lists, std::string_view key, std::size_t removed) {
        for (PassFrame* pass : passes) {
            // Passes count down, so lower indices are the ones still to come. With position 2
            // being called, removing index 0 or 1 marks the pass, while removing 2 (the running
            // handler) or 3 does not.
            if (pass->lists == &lists && pass->key == key && removed < pass->position)
                pass->lostUncalled = true;
        }
    }
    // Index 0 marks each pass over the key whose position is above 0; a pass already calling
    // position 0 has nothing left to lose and ends normally.
    void NoteKeyRemoved(const HandlerLists& lists, std::string_view key) { NoteRemoval(lists, key, 0); }
};

EventBus& Bus() {
    return GameContext::Current().Get<EventBus>();
}

void Add(HandlerLists& lists, std::string_view key, BusHandler handler) {
    auto it = lists.find(key);
    if (it == lists.end()) it = lists.emplace(std::string(key), std::vector<BusHandler>{}).first;
    std::vector<BusHandler>& entries = it->second;
    // An equal handler keeps its earlier place in the call order, and the new one is dropped.
    if (std::find(entries.begin(), entries.end(), handler) != entries.end()) return;
    entries.push_back(std::move(handler));
}

void RemoveKey(EventBus& bus, HandlerLists& lists, std::string_view key) {
    auto it = lists.find(key);
    if (it == lists.end()) return;
    bus.NoteKeyRemoved(lists, key);
    lists.erase(it);
}

void Remove(EventBus& bus, HandlerLists& lists, std::string_view key, const BusHandler& handler) {
    auto it = lists.find(key);
    if (it == lists.end()) return;
    std::vector<BusHandler>& entries = it->second;
    auto found = std::find(entries.begin(), entries.end(), handler);
    if (found == entries.end()) return;
    // The index has to be taken before erase, which invalidates the iterator.
    bus.NoteRemoval(lists, key, static_cast<std::size_t>(found - entries.begin()));
    entries.erase(found);
    // A key without handlers does not stay in the map, so a later emit returns at its first
    // lookup.
    if (entries.empty()) lists.erase(it);
}

std::string QuotedKey(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// Positions L-1 down to 0 of the key's list, looking the list up again before each one.
void RunPass(EventBus& bus, HandlerLists& lists, std::string_view key, std::span<const EventValue> args) {
    auto it = lists.find(key);
    if (it == lists.end()) return;
    const int count = static_cast<int>(args.size());
    // The position starts one past the last index: with three handlers it is 3, and the loop
    // visits 2, 1, 0. Handlers added meanwhile go to the end, beyond the countdown.
    PassFrame frame{&lists, key, it->second.size()};
    bus.passes.push_back(&frame);
    // Pops on an exception as well; otherwise the bus would keep a pointer to a frame that no
    // longer exists.
    struct Pop {
        EventBus& bus;
        ~Pop() { bus.passes.pop_back(); }
    } pop{bus};

    for (std::size_t position = frame.position; position-- > 0;) {
        frame.position = position;
        // The previous handler may have changed the map or the vector, so no iterator or reference
        // is carried from one step to the next.
        auto current = lists.find(key);
        if (current == lists.end()) {
            throw std::logic_error("the handlers of " + QuotedKey(key) + " were removed during its emit");
        }
        if (position >= current->second.size()) {
            throw std::logic_error("a handler of " + QuotedKey(key) +
                                   " was removed before its turn in an emit");
        }
        const BusHandler& handler = current->second[position];
        if (handler.ParamCount() != count) continue;
        // Holding the callable keeps it alive if the handler removes itself.
        std::shared_ptr<const detail::BusCallable> callable = handler.Callable();
        callable->Invoke(key, args);
        // Checked right after the call, so it also catches a removal made deeper down, by an emit
        // nested in the handler. A handler that removes itself passes: removing index 2 of four
        // shifts only index 3, which has had its turn, and the next step is still 1.
        if (frame.lostUncalled) {
            throw std::logic_error("a handler of " + QuotedKey(key) +
                                   " was removed before its turn in an emit");
        }
    }
}

void RunOncePass(EventBus& bus, std::string_view key, std::span<const EventValue> args) {
    auto it = bus.methodsOnce.find(key);
    if (it == bus.methodsOnce.end()) return;
    std::shared_ptr<OnceList> list = it->second;
    const int count = static_cast<int>(args.size());
    ++list->walks;
    struct Leave {
        OnceList& list;
        ~Leave() { --list.walks; }
    } leave{*list};

    // The size is read once, so one-shot handlers added during this pass lie past the start and
    // wait for a later emit.
    for (std::size_t position = list->entries.size(); position-- > 0;) {
        if (position >= list->entries.size()) {
            throw std::logic_error("the one-shot handlers of " + QuotedKey(key) + " moved during its emit");
        }
        BusHandler& entry = list->entries[position];
        if (entry.IsEmpty() || entry.ParamCount() != count) continue;
        // Taken out before the call, so a nested emit of the key finds the entry empty and skips
        // it. The entry reference is not used after Invoke, because a handler that calls Once may
        // reallocate the vector.
        std::shared_ptr<const detail::BusCallable> callable = entry.TakeCallable();
        callable->Invoke(key, args);
    }

    // This pass still counts itself here, so 1 means outermost. A throwing handler skips the
    // sweep, and its emptied entry stays until a later pass removes it.
    if (list->walks > 1) return;  // an outer pass over the same list sweeps
    std::erase_if(list->entries, [](const BusHandler& h) { return h.IsEmpty(); });
    if (list->entries.empty()) {
        auto still = bus.methodsOnce.find(key);
        // A handler may have cleared the bus and registered again under the same key; that newer
        // list must not be erased in place of this one.
        if (still != bus.methodsOnce.end() && still->second == list) bus.methodsOnce.erase(still);
    }
}

int CountIn(const HandlerLists& lists, std::string_view key) {
    auto it = lists.find(key);
    return it == lists.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace

void EventMgr::On(std::string_view key, Handler handler) {
    Add(Bus().methods, key, std::move(handler));
}

void EventMgr::Off(std::string_view key) {
    EventBus& bus = Bus();
    RemoveKey(bus, bus.methods, key);
}

void EventMgr::Off(std::string_view key, const Handler& handler) {
    EventBus& bus = Bus();
    Remove(bus, bus.methods, key, handler);
}

void EventMgr::Once(std::string_view key, Handler handler) {
    OnceLists& lists = Bus().methodsOnce;
    auto it = lists.find(key);
    if (it == lists.end()) it = lists.emplace(std::string(key), std::make_shared<OnceList>()).first;
    it->second->entries.push_back(std::move(handler));
}

void EventMgr::OnG(std::string_view key, Handler handler) {
    Add(Bus().methodsGlobal, key, std::move(handler));
}

void EventMgr::OffG(std::string_view key) {
    EventBus& bus = Bus();
    RemoveKey(bus, bus.methodsGlobal, key);
}

void EventMgr::OffG(std::string_view key, const Handler& handler) {
    EventBus& bus = Bus();
    Remove(bus, bus.methodsGlobal, key, handler);
}

void EventMgr::OnB(std::string_view key, BackFunction function) {
    BackFunctions& back = Bus().methodsBack;
    if (back.find(key) != back.end()) return;
    back.emplace(std::string(key), std::make_shared<const BackFunction>(std::move(function)));
}

EventValue EventMgr::EmitBValue(std::string_view key, const Value& value) {
    BackFunctions& back = Bus().methodsBack;
    auto it = back.find(key);
    // Covers an unknown key and an empty std::function, which would throw if called.
    if (it == back.end() || !it->second || !*it->second) return {};
    // This copy keeps the function alive if it calls Clear() while running.
    std::shared_ptr<const BackFunction> function = it->second;
    return (*function)(value);
}

void EventMgr::Emit(std::string_view key, std::span<const Value> args) {
    EventBus& bus = Bus();
    // Each pass starts only if the one before it returned, so an exception here leaves the
    // one-shot and regular handlers uncalled.
    RunPass(bus, bus.methodsGlobal, key, args);
    RunOncePass(bus, key, args);
    RunPass(bus, bus.methods, key, args);
}

void EventMgr::Clear() {
    EventBus& bus = Bus();
    for (PassFrame* pass : bus.passes) {
        // Regular passes with positions left will throw once their current handler returns. Global
        // passes are not marked, since their map is kept.
        if (pass->lists == &bus.methods && pass->position > 0) pass->lostUncalled = true;
    }
    bus.methods.clear();
    bus.methodsOnce.clear();
    bus.methodsBack.clear();
}

int EventMgr::CountOn(std::string_view key) {
    return CountIn(Bus().methods, key);
}

int EventMgr::CountOnce(std::string_view key) {
    const OnceLists& lists = Bus().methodsOnce;
    auto it = lists.find(key);
    if (it == lists.end()) return 0;
    // Entries emptied by a running pass, or left behind after a throw, are not counted.
    return static_cast<int>(std::count_if(it->second->entries.begin(), it->second->entries.end(),
                                          [](const BusHandler& h) { return !h.IsEmpty(); }));
}

int EventMgr::CountGlobal(std::string_view key) {
    return CountIn(Bus().methodsGlobal, key);
}

bool EventMgr::HasBack(std::string_view key) {
    const BackFunctions& back = Bus().methodsBack;
    return back.find(key) != back.end();
}

std::string_view EventMgr::ScopedKey(std::string_view className, std::string_view key) {
    std::string& buffer = Bus().keyBuffer;
    // Neither argument may view this buffer, because its text is wiped before they are read.
    buffer.clear();
    buffer.append(className);
    buffer.append(key);
    return buffer;
}

void EventMgr::EmitScoped(std::string_view className, std::string_view key, std::span<const Value> args) {
    // Handlers may compose scoped keys themselves, so the emit keeps its own copy of the key.
    const std::string scoped(ScopedKey(className, key));
    Emit(scoped, args);
}

}  // namespace quillo
