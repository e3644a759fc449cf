#pragma once
// Typed events. Each kind of event is a class derived from EventBase<>, EventBase<T1> or
// EventBase<T1, T2>; it has a public constructor without arguments (the pool creates objects with it)
// and exposes each payload value under a public name of its own:
//
//     class TrackDeletedEvent : public EventBase<NodeBase*> {
//     public:
//         NodeBase* Node() const { return Field1(); }
//     };
//
// Event objects are pooled and reused: a handler must not keep a reference to the event after it
// returns, because the next raise of the same type refills the same object.

#include <utility>

namespace quillo {

class IEvent {
public:
    virtual ~IEvent() = default;
    // Returns the event to a neutral state before it goes back to the pool.
    virtual void Release() = 0;
};

class Event : public IEvent {
public:
    Event() = default;
    void Release() override {}

protected:
    // Run by every payload initialiser before it stores the payload.
    void Initialize() {}
};

// The initialiser of an event with the payload types T... (none, one or two).
template <class... T>
class IEventBase {
public:
    virtual void Initialize(T... params) = 0;

protected:
    ~IEventBase() = default;
};

template <class... T>
class EventBase;

template <>
class EventBase<> : public Event, public IEventBase<> {
public:
    void Initialize() override { Event::Initialize(); }
};

template <class T1>
class EventBase<T1> : public Event, public IEventBase<T1> {
public:
    void Initialize(T1 param1) override {
        Event::Initialize();
        _field1 = std::move(param1);
    }

protected:
    const T1& Field1() const { return _field1; }

private:
    T1 _field1{};
};

template <class T1, class T2>
class EventBase<T1, T2> : public Event, public IEventBase<T1, T2> {
public:
    void Initialize(T1 param1, T2 param2) override {
        Event::Initialize();
        _field1 = std::move(param1);
        _field2 = std::move(param2);
    }

protected:
    const T1& Field1() const { return _field1; }
    const T2& Field2() const { return _field2; }

private:
    T1 _field1{};
    T2 _field2{};
};

}  // namespace quillo
