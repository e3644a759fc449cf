// The cost of raising a typed event next to calling the same number of std::function objects in a
// plain loop, and the cost of a named-bus emit.
//
//   BM_FunctionLoop/N         N std::function calls
//   BM_Dispatch/N             one DispatchEvent reaching N lambda handlers
//   BM_DispatchMember/N       the same with member-function handlers
//   BM_DispatchVsLoop/N       both, interleaved; counters give ns of each and their ratio
//   BM_BusEmit4               EventMgr::Emit with two whole numbers reaching four handlers

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "events/EventMgr.h"
#include "events/EventSystem.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace {

using quillo::EventBase;
using quillo::EventMgr;
using quillo::EventSubscriber;
using quillo::GameContext;

class StepEvent : public EventBase<int> {
public:
    int Step() const { return Field1(); }
};

class Sender : public quillo::IEventSender {};

struct Sink {
    std::int64_t total = 0;
    void OnStep(StepEvent& e) { total += e.Step(); }
    void OnUpdate(int oldCount, int newCount) { total += newCount - oldCount; }
};

struct Setup {
    GameContext context{quillo::platform::Runtime::CreateHeadless()};
    Sender sender;
    Sink sink;
    EventSubscriber subscriber;
    std::vector<std::function<void(StepEvent&)>> functions;
    StepEvent loopEvent;

    explicit Setup(int handlers, bool members = false) {
        for (int i = 0; i < handlers; ++i) {
            if (members) {
                subscriber.Subscribe<StepEvent>(&sink, &Sink::OnStep);
            } else {
                subscriber.Subscribe<StepEvent>([this](StepEvent& e) { sink.total += e.Step(); });
            }
            functions.emplace_back([this](StepEvent& e) { sink.total += e.Step(); });
        }
        loopEvent.Initialize(1);
        sender.DispatchEvent<StepEvent>(0);  // the pool now holds a StepEvent
    }

    void Loop() {
        for (auto& f : functions)
            f(loopEvent);
    }
    void Dispatch() { sender.DispatchEvent<StepEvent>(1); }
};

void BM_FunctionLoop(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        setup.Loop();
    benchmark::DoNotOptimize(setup.sink.total);
}
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(4)->Arg(16);

void BM_Dispatch(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        setup.Dispatch();
    benchmark::DoNotOptimize(setup.sink.total);
}
BENCHMARK(BM_Dispatch)->Arg(1)->Arg(4)->Arg(16);

void BM_DispatchMember(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        setup.Dispatch();
    benchmark::DoNotOptimize(setup.sink.total);
}
BENCHMARK(BM_DispatchMember)->Arg(1)->Arg(4)->Arg(16);

// Alternates batches of dispatches and loops so both see the same machine state; reports the time of
// one dispatch, of one loop, and dispatch / loop.
void BM_DispatchVsLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 1000;
    Setup setup(static_cast<int>(state.range(0)));
    double dispatchNs = 0;
    double loopNs = 0;
    std::int64_t batches = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            setup.Dispatch();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            setup.Loop();
        const auto t2 = Clock::now();
        dispatchNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        loopNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        ++batches;
    }
    benchmark::DoNotOptimize(setup.sink.total);
    const double calls = static_cast<double>(batches) * kBatch;
    state.counters["dispatch_ns"] = dispatchNs / calls;
    state.counters["loop_ns"] = loopNs / calls;
    state.counters["ratio"] = loopNs > 0 ? dispatchNs / loopNs : 0;
}
BENCHMARK(BM_DispatchVsLoop)->Arg(1)->Arg(4)->Arg(16);

void BM_BusEmit4(benchmark::State& state) {
    GameContext context{quillo::platform::Runtime::CreateHeadless()};
    Sink sinks[4];
    for (Sink& sink : sinks)
        EventMgr::On("Update.Energy", &sink, &Sink::OnUpdate);
    for (auto _ : state)
        EventMgr::Emit("Update.Energy", {1, 2});
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(BM_BusEmit4);

}  // namespace
