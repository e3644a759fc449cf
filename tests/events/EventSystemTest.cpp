/*
 * Checks events sent as typed objects. A sender raises an event class with its fields, the
 * dispatcher calls the handlers subscribed to exactly that type in order of registration, and a
 * pool keeps the finished object for the next raise. A subscriber remembers the entries it made
 * and removes them when it is disposed or destroyed. Changing the handler list of a type while
 * that type is being dispatched makes the dispatch fail. Dispatcher and pool are reached through
 * the current game context, and counters in one event class show when objects are built and
 * released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/EventSystem.h"
#include "platform/Runtime.h"
#include "support/ContextFixture.h"
#include "util/GameContext.h"

namespace quillo::test {
namespace {

struct Node {
    int id = 0;
};

class PingEvent : public EventBase<> {};

// Adds nothing to its base, so that only the type tells the two apart in the tests of dispatch and
// pooling.
class DerivedPingEvent : public PingEvent {};

class NodeEvent : public EventBase<Node*> {
public:
    // The event carries a bare pointer, so whoever raises it has to keep the node alive during the
    // dispatch.
    Node* Target() const { return Field1(); }
};

class MoveEvent : public EventBase<int, std::string> {
public:
    int Index() const { return Field1(); }
    // Refers into the event, which may be refilled by a later raise; a handler that wants to keep
    // the text must copy it.
    const std::string& Place() const { return Field2(); }
};

// Counts how many objects the pool had to create, and remembers Release calls.
class CountedEvent : public EventBase<int> {
public:
    CountedEvent() { ++constructed; }
    int Value() const { return Field1(); }
    void Release() override {
        ++released;
        // Reads the field during Release, which shows whether the payload is still in place at
        // that moment.
        releasedValue = Value();
    }
    // Static, because the pool builds the objects itself and a test often has none at hand to ask.
    // The fixture resets all three counters.
    static inline int constructed = 0;
    static inline int released = 0;
    static inline int releasedValue = -1;
};

class Sender : public IEventSender {};

class EventSystemTest : public ContextFixture {
protected:
    // The counters outlive a single test, so without this reset the numbers would depend on which
    // tests ran before.
    EventSystemTest() {
        CountedEvent::constructed = 0;
        CountedEvent::released = 0;
        CountedEvent::releasedValue = -1;
    }
    // Fetched on each call and not stored, because the instance changes when a test opens another
    // game context.
    EventDispatcher& dispatcher() { return EventDispatcher::Instance(); }
    EventPool& pool() { return EventPool::Instance(); }

    Sender sender;
    std::vector<std::string> log;
};

// A handler object whose methods log with its name.
struct SystemListener {
    std::string name;
    std::vector<std::string>* log;
    void OnPing(PingEvent&) { log->push_back(name); }
    void OnCounted(CountedEvent& e) { log->push_back(name + std::to_string(e.Value())); }
};

TEST_F(EventSystemTest, HandlersReceiveThePayloadOfEachArity) {
    Node node{7};
    EventSubscriber subscriber;
    subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("ping"); });
    subscriber.Subscribe<NodeEvent>(
        [&](NodeEvent& e) { log.push_back("node " + std::to_string(e.Target()->id)); });
    subscriber.Subscribe<MoveEvent>(
        [&](const MoveEvent& e) { log.push_back("move " + std::to_string(e.Index()) + " " + e.Place()); });

    sender.DispatchEvent<PingEvent>();
    sender.DispatchEvent<NodeEvent>(&node);
    sender.DispatchEvent<MoveEvent>(3, std::string("StartLevel"));
    // A plain literal is accepted for the std::string field.
    sender.DispatchEvent<MoveEvent>(4, "again");  // the pooled object is refilled

    EXPECT_EQ(log, (std::vector<std::string>{"ping", "node 7", "move 3 StartLevel", "move 4 again"}));
}

TEST_F(EventSystemTest, OnlyHandlersOfTheExactTypeAreCalled) {
    EventSubscriber subscriber;
    subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("base"); });
    subscriber.Subscribe<DerivedPingEvent>([&](DerivedPingEvent&) { log.push_back("derived"); });

    // The object is also a PingEvent, yet the handler of the base class is not called: the list is
    // chosen by the type that was raised.
    sender.DispatchEvent<DerivedPingEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"derived"}));
    sender.DispatchEvent<PingEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"derived", "base"}));
}

TEST_F(EventSystemTest, AnEventNobodySubscribedToIsNeverPooled) {
    sender.DispatchEvent<CountedEvent>(1);
    sender.DispatchEvent<CountedEvent>(2);

    // With no handler list for the type, each raise builds an object and drops it without calling
    // Release, so the pool gets no stack.
    EXPECT_EQ(CountedEvent::constructed, 2);
    EXPECT_EQ(CountedEvent::released, 0);
    EXPECT_FALSE(pool().HasStack<CountedEvent>());
    // -1 means that no list was ever made for the type; 0 would mean a list that is now empty.
    EXPECT_EQ(dispatcher().HandlerCount<CountedEvent>(), -1);
}

TEST_F(EventSystemTest, AnEmptiedListStaysAndItsEventsArePooled) {
    EventSubscriber subscriber;
    subscriber.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("called"); });
    subscriber.Dispose();
    ASSERT_EQ(dispatcher().HandlerCount<CountedEvent>(), 0);

    // A list without entries is still a list, so the raise goes the full way: take or build an
    // object, release it and put it back, with nobody called.
    sender.DispatchEvent<CountedEvent>(5);
    sender.DispatchEvent<CountedEvent>(6);

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CountedEvent::constructed, 1);  // the second raise reused the first object
    EXPECT_EQ(CountedEvent::released, 2);
    EXPECT_EQ(CountedEvent::releasedValue, 6);  // Release runs before the object goes back
    EXPECT_EQ(pool().IdleCount<CountedEvent>(), 1u);
}

TEST_F(EventSystemTest, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    SystemListener a{"a", &log};
    SystemListener b{"b", &log};
    EventSubscriber first;
    EventSubscriber second;
    first.Subscribe<PingEvent>(&a, &SystemListener::OnPing);
    second.Subscribe<PingEvent>(&b, &SystemListener::OnPing);
    first.Subscribe<PingEvent>(&a, &SystemListener::OnPing);
    second.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("lambda"); });

    sender.DispatchEvent<PingEvent>();
    // The order follows the single list of the type, whichever subscriber made the entry. The
    // repeated entry of a is kept, unlike in EventMgr::On.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "lambda"}));

    // One Dispose removes one entry per subscription it made: both entries of a.
    first.Dispose();
    log.clear();
    sender.DispatchEvent<PingEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "lambda"}));
}

TEST_F(EventSystemTest, DisposeMatchesTargetAndMethod) {
    SystemListener a{"a", &log};
    SystemListener b{"b", &log};
    EventSubscriber onA;
    EventSubscriber onB;
    onA.Subscribe<CountedEvent>(&a, &SystemListener::OnCounted);
    onB.Subscribe<CountedEvent>(&b, &SystemListener::OnCounted);
    onB.Subscribe<PingEvent>(&b, &SystemListener::OnPing);

    // Both entries use the same method, so the target has to be compared as well, or the entry of
    // b might be removed instead.
    onA.Dispose();
    sender.DispatchEvent<CountedEvent>(1);
    sender.DispatchEvent<PingEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "b"}));
}

TEST_F(EventSystemTest, DisposeTwiceReuseAndDestructor) {
    {
        EventSubscriber subscriber;
        subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("first"); });
        subscriber.Dispose();
        subscriber.Dispose();  // nothing left to remove
        EXPECT_EQ(subscriber.SubscriptionCount(), 0u);

        // A disposed subscriber can be used again; it starts over with no entries.
        subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("second"); });
        sender.DispatchEvent<PingEvent>();
        EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    }  // the destructor disposes
    log.clear();
    sender.DispatchEvent<PingEvent>();
    EXPECT_TRUE(log.empty());
    // The emptied list stays behind, so the count is 0 and not -1.
    EXPECT_EQ(dispatcher().HandlerCount<PingEvent>(), 0);
}

TEST_F(EventSystemTest, AnEventRaisedInsideAHandlerCompletesFirst) {
    EventSubscriber subscriber;
    subscriber.Subscribe<PingEvent>([&](PingEvent&) {
        log.push_back("ping begins");
        // The call returns only after all handlers of the inner event have run, so "counted 9"
        // falls between the two entries of this handler.
        sender.DispatchEvent<CountedEvent>(9);
        log.push_back("ping ends");
    });
    subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("second ping handler"); });
    subscriber.Subscribe<CountedEvent>(
        [&](CountedEvent& e) { log.push_back("counted " + std::to_string(e.Value())); });

    sender.DispatchEvent<PingEvent>();
    EXPECT_EQ(log,
              (std::vector<std::string>{"ping begins", "counted 9", "ping ends", "second ping handler"}));
}

TEST_F(EventSystemTest, NestedEventsOfOneTypeTakeSeparateObjects) {
    EventSubscriber subscriber;
    std::vector<const CountedEvent*> seen;
    subscriber.Subscribe<CountedEvent>([&](CountedEvent& e) {
        seen.push_back(&e);
        const int value = e.Value();
        // The values 1, 2 and 3 give three dispatches inside one another, and the condition ends
        // the chain at 3.
        if (value < 3) sender.DispatchEvent<CountedEvent>(value + 1);
        // The value read before the inner raise is logged beside the one read after it. They would
        // differ if the inner raise had refilled this object.
        log.push_back(std::to_string(value) + "=" +
                      std::to_string(e.Value()));  // not overwritten by the inner raise
    });

    sender.DispatchEvent<CountedEvent>(1);
    // The innermost dispatch ends first, so the log runs from 3 back to 1.
    EXPECT_EQ(log, (std::vector<std::string>{"3=3", "2=2", "1=1"}));
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_EQ(pool().IdleCount<CountedEvent>(), 3u);  // the stack grew to the deepest nesting

    log.clear();
    sender.DispatchEvent<CountedEvent>(1);
    EXPECT_EQ(CountedEvent::constructed, 3);  // all three came from the pool the second time
}

// The idle object a raise reuses in place may be taken out of the pool meanwhile; the next raise must
// then not touch it.
TEST_F(EventSystemTest, AnIdleObjectTakenFromThePoolIsNotReusedInPlace) {
    EventSubscriber subscriber;
    std::vector<const CountedEvent*> seen;
    subscriber.Subscribe<CountedEvent>([&](CountedEvent& e) { seen.push_back(&e); });
    // The first raise builds the object and leaves it idle; the second uses the same one, as the
    // equal addresses show.
    sender.DispatchEvent<CountedEvent>(1);
    sender.DispatchEvent<CountedEvent>(2);
    ASSERT_EQ(seen[0], seen[1]);  // reused

    // Get hands the idle object over to the test, filled with 7, and leaves the pool empty.
    std::unique_ptr<CountedEvent> taken = pool().Get<CountedEvent>(7);
    EXPECT_EQ(taken.get(), seen[0]);
    // With nothing idle, the raise has to build a second object. That one goes into the pool
    // afterwards, which gives the idle count of 1; the taken object is not counted.
    sender.DispatchEvent<CountedEvent>(3);
    EXPECT_NE(seen[2], taken.get());
    EXPECT_EQ(taken->Value(), 7);  // the raise left the taken object alone
    EXPECT_EQ(CountedEvent::constructed, 2);
    EXPECT_EQ(pool().IdleCount<CountedEvent>(), 1u);
}

TEST_F(EventSystemTest, AThrowingHandlerEndsTheDispatchAndTheEventIsNotRecycled) {
    EventSubscriber subscriber;
    subscriber.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("before"); });
    subscriber.Subscribe<CountedEvent>([&](CountedEvent& e) {
        if (e.Value() == 2) throw std::runtime_error("handler failed");
    });
    subscriber.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("after"); });

    // This raise succeeds and leaves one idle object, which the failing raise then takes.
    sender.DispatchEvent<CountedEvent>(1);
    ASSERT_EQ(pool().IdleCount<CountedEvent>(), 1u);
    log.clear();

    EXPECT_THROW(sender.DispatchEvent<CountedEvent>(2), std::runtime_error);
    // The exception passes through DispatchEvent to the caller, and the handler that would log
    // "after" is not called.
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(pool().IdleCount<CountedEvent>(), 0u);  // the failed event was dropped

    log.clear();
    sender.DispatchEvent<CountedEvent>(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    // The first raise built one object, the failing one used it up, and the third had to build
    // another: two in all. The handlers themselves stay subscribed.
    EXPECT_EQ(CountedEvent::constructed, 2);
}

// What a handler of CountedEvent does to the handler lists while CountedEvent is being dispatched.
struct ListChangeCase {
    const char* name;
    // own holds the running handler and the one after it. other holds a PingEvent entry and the
    // CountedEvent entry that has already run.
    void (*change)(EventSubscriber& own, EventSubscriber& other, std::vector<std::string>& log);
    // True when the change touches the handler list of CountedEvent itself.
    bool fails;
};

class ListChangeDuringDispatchTest : public EventSystemTest,
                                     public testing::WithParamInterface<ListChangeCase> {};

TEST_P(ListChangeDuringDispatchTest, OnlyChangesOfTheDispatchedTypeFail) {
    const ListChangeCase& c = GetParam();
    EventSubscriber own;
    EventSubscriber other;
    // Gives PingEvent a list, so that the case raising it inside the handler runs a real second
    // dispatch.
    other.Subscribe<PingEvent>([](PingEvent&) {});
    other.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("other"); });
    // The changing handler is registered after `other`'s, so "other" runs first.
    own.Subscribe<CountedEvent>([&, change = c.change](CountedEvent&) {
        change(own, other, log);
        // Uses the lambda's captures after the change, so the handler object must still exist here
        // even if its own entry has just been removed.
        log.push_back("changed");
    });
    own.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("last"); });

    // The change itself does not throw inside the handler. The dispatcher notices it after the
    // handler returns, so "changed" is logged but "last" is not, and the event is not put back
    // into the pool.
    if (c.fails) {
        EXPECT_THROW(sender.DispatchEvent<CountedEvent>(1), EventListChangedError);
        EXPECT_EQ(log, (std::vector<std::string>{"other", "changed"}));  // ends once the handler returned
        EXPECT_EQ(pool().IdleCount<CountedEvent>(), 0u);
    } else {
        sender.DispatchEvent<CountedEvent>(1);
        EXPECT_EQ(log, (std::vector<std::string>{"other", "changed", "last"}));
        EXPECT_EQ(pool().IdleCount<CountedEvent>(), 1u);
    }
}

// The first three cases add to or remove from the list being walked and must fail, even where the
// removed entry has already run. The last two touch only other types and must let the dispatch
// finish.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListChangeDuringDispatchTest,
    testing::Values(
        ListChangeCase{"SubscribeSameType",
                       [](EventSubscriber&, EventSubscriber& other, std::vector<std::string>&) {
                           other.Subscribe<CountedEvent>([](CountedEvent&) {});
                       },
                       true},
        ListChangeCase{
            "DisposeEntryOfSameType",
            [](EventSubscriber&, EventSubscriber& other, std::vector<std::string>&) { other.Dispose(); },
            true},
        // The running handler removes itself; it must stay alive until it returns.
        ListChangeCase{
            "DisposeOwnSubscriber",
            [](EventSubscriber& own, EventSubscriber&, std::vector<std::string>&) { own.Dispose(); }, true},
        ListChangeCase{"SubscribeOtherType",
                       [](EventSubscriber&, EventSubscriber& other, std::vector<std::string>&) {
                           other.Subscribe<NodeEvent>([](NodeEvent&) {});
                           other.Subscribe<MoveEvent>([](MoveEvent&) {});  // a new list for a new type
                       },
                       false},
        ListChangeCase{"RaiseOtherType",
                       [](EventSubscriber&, EventSubscriber& other, std::vector<std::string>&) {
                           // A sender made on the spot will do, since handlers are found by the
                           // event's type and not by who raises it.
                           Sender s;
                           s.DispatchEvent<PingEvent>();
                           (void)other;
                       },
                       false}),
    [](const testing::TestParamInfo<ListChangeCase>& p) { return std::string(p.param.name); });

TEST_F(EventSystemTest, DisposingASubscriberWithNoEntriesOfTheTypeIsAllowed) {
    EventSubscriber pingOnly;
    pingOnly.Subscribe<PingEvent>([](PingEvent&) {});
    EventSubscriber own;
    // The Dispose does remove an entry during the dispatch, but from the list of PingEvent, so the
    // walk over the CountedEvent handlers goes on.
    own.Subscribe<CountedEvent>([&](CountedEvent&) { pingOnly.Dispose(); });
    own.Subscribe<CountedEvent>([&](CountedEvent&) { log.push_back("last"); });

    sender.DispatchEvent<CountedEvent>(1);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    EXPECT_EQ(dispatcher().HandlerCount<PingEvent>(), 0);
}

TEST_F(EventSystemTest, MalformedEntriesFailTheDispatch) {
    // Entries that Subscribe cannot produce: a handler of another type, and an empty one.
    dispatcher().Register(
        EventTypeOf<PingEvent>(),
        std::make_unique<detail::CallableEventHandler<CountedEvent, void (*)(CountedEvent&)>>(
            [](CountedEvent&) {}));
    // The type has to be checked before the call, or the handler would read a PingEvent as if it
    // were a CountedEvent.
    EXPECT_THROW(sender.DispatchEvent<PingEvent>(), std::logic_error);

    dispatcher().Register(EventTypeOf<NodeEvent>(), nullptr);
    // The nullptr here is the event's Node* field, which is allowed; the error comes from the
    // empty entry in the list.
    EXPECT_THROW(sender.DispatchEvent<NodeEvent>(nullptr), std::logic_error);
}

TEST_F(EventSystemTest, ThePoolTakesBackOnlyEventsOfTheNamedType) {
    auto evt = pool().Get<CountedEvent>(4);
    EXPECT_EQ(evt->Value(), 4);
    // The pool takes over ownership and calls Release on the way in, so evt must not be used after
    // this.
    pool().Recycle(std::move(evt));
    EXPECT_EQ(pool().IdleCount<CountedEvent>(), 1u);
    EXPECT_EQ(CountedEvent::released, 1);

    // The pointer's type is PingEvent but the object is a derived one. Stored under PingEvent, it
    // would later be handed out as a plain PingEvent, so Recycle compares the real type.
    std::unique_ptr<PingEvent> derived = std::make_unique<DerivedPingEvent>();
    EXPECT_THROW(pool().Recycle(std::move(derived)), std::invalid_argument);
}

TEST_F(EventSystemTest, EachGameContextHasItsOwnDispatcher) {
    SystemListener outer{"outer", &log};
    EventSubscriber outerSubscriber;
    outerSubscriber.Subscribe<PingEvent>(&outer, &SystemListener::OnPing);

    EventSubscriber leftBehind;  // outlives the inner context
    {
        GameContext inner(platform::Runtime::CreateHeadless());
        sender.DispatchEvent<PingEvent>();
        EXPECT_TRUE(log.empty());  // a new context starts empty

        leftBehind.Subscribe<PingEvent>(&outer, &SystemListener::OnPing);  // equal to the outer entry
        // Only one "outer" is logged: the entry made in the inner context runs, and the equal one
        // in the outer context does not.
        sender.DispatchEvent<PingEvent>();
        EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    }
    // Its dispatcher went with the inner context; disposing must not remove the equal outer entry.
    leftBehind.Dispose();
    log.clear();
    // The outer entry is still there, so the inner context and the late Dispose left it untouched.
    sender.DispatchEvent<PingEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
}

TEST_F(EventSystemTest, AContextInThePlaceOfAnEndedOneStartsEmpty) {
    std::optional<GameContext> inner;  // both contexts live at the same address
    inner.emplace(platform::Runtime::CreateHeadless());
    {
        EventSubscriber subscriber;
        subscriber.Subscribe<PingEvent>([&](PingEvent&) { log.push_back("first context"); });
        sender.DispatchEvent<PingEvent>();
        // The first context ends while subscriber still holds an entry in it, and the next line
        // builds another in the same storage. An address alone could not tell the two apart, and
        // the subscriber's destructor later runs while the second one is current.
        inner.reset();
        inner.emplace(platform::Runtime::CreateHeadless());
        sender.DispatchEvent<PingEvent>();
        // -1 shows that the new dispatcher has no list for the type at all, not even an empty one
        // taken over from the first context.
        EXPECT_EQ(dispatcher().HandlerCount<PingEvent>(), -1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first context"}));
}

}  // namespace
}  // namespace quillo::test
