#pragma once
// One-shot callbacks after a delay in real seconds. A scheduler keeps its pending calls sorted by due
// time; entries come from a pool that several schedulers can share, so cancelling and rescheduling does
// not allocate once the pool has grown to the number of calls pending at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quillo::platform {
class Clock;
}

namespace quillo {

// One scheduled call.
struct ActionEvent {
    int ID = 0;              // issued by the scheduler; 0 while the entry is idle
    double TimeStamp = 0.0;  // due time, seconds on the real-time clock
    std::function<void()> Handler;

    void Invoke() const {
        if (Handler) Handler();
    }

private:
    friend class DelayCallBack;
    ActionEvent* _prev = nullptr;
    ActionEvent* _next = nullptr;
    uint64_t _pass = 0;  // the scheduler's pass count when it was added
};

// Idle entries, shared by the schedulers of one frame driver. The pool owns every entry it ever made.
class ActionEventPool {
public:
    ActionEventPool() = default;
    ActionEventPool(const ActionEventPool&) = delete;
    ActionEventPool& operator=(const ActionEventPool&) = delete;

    // An idle entry, or a new one when none is idle. Throws std::bad_alloc when memory runs out.
    ActionEvent* Take();
    // Returns an entry; never allocates.
    void Give(ActionEvent* entry) noexcept;

    size_t IdleCount() const { return _idle.size(); }
    size_t CreatedCount() const { return _entries.size(); }

private:
    std::vector<std::unique_ptr<ActionEvent>> _entries;
    std::vector<ActionEvent*> _idle;  // capacity kept at _entries.size(), so Give cannot allocate
};

class DelayCallBack {
public:
    // Reads clock.RealtimeSinceStartup(); the clock must outlive the scheduler. Without a pool the
    // scheduler makes one of its own.
    explicit DelayCallBack(const platform::Clock& clock, std::shared_ptr<ActionEventPool> pool = nullptr);
    ~DelayCallBack();
    DelayCallBack(const DelayCallBack&) = delete;
    DelayCallBack& operator=(const DelayCallBack&) = delete;

    // Schedules callback to run once, time seconds from now (a delay of zero or less runs on the next
    // Update whose clock reading is later than now). Returns the call's id, unique within this
    // scheduler and never 0. Never throws: a failure is logged and gives 0.
    int Add(double time, std::function<void()> callback);
    // Cancels a pending call. An id that was never issued, already ran, was already cancelled, or is 0
    // changes nothing.
    void Remove(int id);
    // Runs, soonest first, every call due strictly before the current clock reading. Calls scheduled
    // while it runs wait for a later Update, whatever their delay (so a callback that reschedules
    // itself with a negative delay cannot keep a pass going forever). A callback that throws ends the
    // pass (the other due calls wait for the next Update) and the exception propagates.
    void Update();

    size_t PendingCount() const { return _count; }
    bool IsPending(int id) const { return Find(id) != nullptr; }
    const ActionEventPool& pool() const { return *_pool; }

private:
    ActionEvent* Find(int id) const;
    void InsertSorted(ActionEvent* entry);
    void Unlink(ActionEvent* entry);
    void Recycle(ActionEvent* entry);

    const platform::Clock* _clock;
    std::shared_ptr<ActionEventPool> _pool;
    ActionEvent* _head = nullptr;
    ActionEvent* _tail = nullptr;
    size_t _count = 0;
    int _counter = 0;    // the last id issued
    uint64_t _pass = 0;  // Update calls begun
};

}  // namespace quillo
