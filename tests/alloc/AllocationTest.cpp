// Raising a typed event must not allocate once the pool holds an idle object of its type. This program
// replaces the global allocation functions to count every allocation made while a window is open.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "events/EventSystem.h"
#include "support/ContextFixture.h"

namespace {

// Single-threaded test program: plain counters are enough.
bool g_counting = false;
// Counts requests, not bytes, and frees do not lower it. AllocationsIn sets it to zero before each
// window.
std::size_t g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc may return null for zero bytes, which would look like a failure here, while operator
    // new must return a non-null pointer.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_counting) ++g_allocations;
    const std::size_t alignment = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become (40 +
    // 31) / 32 * 32 = 64. A size of zero stays zero, so one whole alignment is requested instead.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The replaced forms all go through the two counting functions, so array, nothrow and aligned
// requests are seen as well as plain ones.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow form reports failure as null. Letting bad_alloc leave a noexcept function would end
// the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// free accepts memory from both malloc and aligned_alloc, so the delete forms can ignore size and
// alignment. They must stay paired with the replacements above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace quillo::test {
namespace {

struct Piece {
    int id = 0;
};

// Gives the two payload fields readable names; the tests use the step to tell raises apart.
class PieceMovedEvent : public EventBase<Piece*, int> {
public:
    Piece* Moved() const { return Field1(); }
    int Step() const { return Field2(); }
};

class TickEvent : public EventBase<> {};

class Sender : public IEventSender {};

// The target for member function handlers. Keeping the sum beside the call count shows that each
// raise delivered its own step, not one left in a reused object.
struct Counter {
    int calls = 0;
    int sum = 0;
    void OnMoved(PieceMovedEvent& e) {
        ++calls;
        sum += e.Step();
    }
};

class AllocationTest : public ContextFixture {
protected:
    // Allocations made by fn.
    template <class F>
    std::size_t AllocationsIn(F&& fn) {
        // Starting from zero makes each window independent. Counting stops before the result is
        // returned, so whatever the test macros allocate afterwards is left out.
        g_allocations = 0;
        g_counting = true;
        fn();
        g_counting = false;
        return g_allocations;
    }

    Sender sender;
    // The id must be above 0, since the lambda handlers below count a call only then.
    Piece piece{3};
};

TEST_F(AllocationTest, TheCounterSeesAllocations) {
    // Guards the test itself: a replaced allocator that counted nothing would make every check pass.
    EXPECT_GT(AllocationsIn([] { std::vector<int> v(100); }), 0u);
    // A string of 100 characters needs heap storage of its own, beyond whatever std::function
    // allocates for the closure.
    EXPECT_GT(AllocationsIn([] { std::function<void()> f = [big = std::string(100, 'x')] { (void)big; }; }),
              0u);
}

// Handler sets of each size, with lambdas (stored once at subscribe time) and member functions.
class RepeatedDispatchTest : public AllocationTest, public testing::WithParamInterface<int> {};

TEST_P(RepeatedDispatchTest, AllocatesNothingOnceThePoolHoldsAnObject) {
    const int handlers = GetParam();
    Counter counter;
    int lambdaCalls = 0;
    std::string captured(64, 'c');  // a capture too big for any small-object buffer
    EventSubscriber subscriber;
    for (int i = 0; i < handlers; ++i) {
        // Even indexes subscribe lambdas and odd ones the member function: 4 handlers make two of
        // each, and 1 makes a single lambda.
        if (i % 2 == 0) {
            // Each lambda owns a copy of the captured string, made while subscribing and so
            // outside the counted window.
            subscriber.Subscribe<PieceMovedEvent>([&lambdaCalls, captured](PieceMovedEvent& e) {
                lambdaCalls += e.Moved()->id > 0 && !captured.empty() ? 1 : 0;
            });
        } else {
            subscriber.Subscribe<PieceMovedEvent>(&counter, &Counter::OnMoved);
        }
    }
    // Step 0 adds a call but nothing to the sum, which is why the checks below expect 1001 calls
    // per handler but a sum of 1000 per member handler.
    sender.DispatchEvent<PieceMovedEvent>(&piece, 0);  // fills the pool

    // All 1000 raises share one window, so a single allocation in any of them fails the test.
    const std::size_t allocations = AllocationsIn([&] {
        for (int i = 0; i < 1000; ++i)
            sender.DispatchEvent<PieceMovedEvent>(&piece, 1);
    });

    EXPECT_EQ(allocations, 0u);
    // Rounds down to match the odd indexes: 1, 4 and 16 handlers give 0, 2 and 8 members. For 4,
    // both call counts are 2 * 1001 = 2002 and the sum is 2000.
    const int members = handlers / 2;
    EXPECT_EQ(lambdaCalls, (handlers - members) * 1001);
    EXPECT_EQ(counter.calls, members * 1001);
    EXPECT_EQ(counter.sum, members * 1000);
}

INSTANTIATE_TEST_SUITE_P(HandlerCounts, RepeatedDispatchTest, testing::Values(1, 4, 16));

TEST_F(AllocationTest, NestedDispatchAllocatesNothingOnceEachLevelWasReached) {
    int ticks = 0;
    int moves = 0;
    EventSubscriber subscriber;
    subscriber.Subscribe<TickEvent>([&](TickEvent&) {
        ++ticks;
        sender.DispatchEvent<PieceMovedEvent>(&piece, 1);
    });
    subscriber.Subscribe<PieceMovedEvent>([&](PieceMovedEvent& e) {
        ++moves;
        // Raises the next step from inside the handler, so steps 1, 2 and 3 are nested in each
        // other and the recursion ends at 3.
        if (e.Step() < 3) sender.DispatchEvent<PieceMovedEvent>(e.Moved(), e.Step() + 1);
    });
    // An object whose handlers are still running is not idle, so each level needs another one.
    // This first raise reaches the full depth before counting begins.
    sender.DispatchEvent<TickEvent>();  // three PieceMovedEvent objects live at once

    const std::size_t allocations = AllocationsIn([&] {
        for (int i = 0; i < 100; ++i)
            sender.DispatchEvent<TickEvent>();
    });

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(ticks, 101);
    // The warm-up and the 100 counted raises make 101 ticks, each with three moves.
    EXPECT_EQ(moves, 303);
}

TEST_F(AllocationTest, TheFirstRaiseOfATypeCreatesItsObject) {
    EventSubscriber subscriber;
    subscriber.Subscribe<TickEvent>([](TickEvent&) {});
    // The subscription is made before the window opens, so the allocations counted come from the
    // raise itself. The second raise finds the object idle again.
    EXPECT_GT(AllocationsIn([&] { sender.DispatchEvent<TickEvent>(); }), 0u);
    EXPECT_EQ(AllocationsIn([&] { sender.DispatchEvent<TickEvent>(); }), 0u);
}

}  // namespace
}  // namespace quillo::test
