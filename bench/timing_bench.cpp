// The cost of scheduling and running 1,000 delayed calls: on a bare scheduler for three patterns of
// due times (insertion walks the pending list from the soonest call, so the pattern matters), and
// through TimeManager on a headless runtime, frames included.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "timing/DelayCallBack.h"
#include "timing/TimeManager.h"
#include "util/GameContext.h"

namespace {
using namespace quillo;

constexpr int kCalls = 1000;

enum Pattern { kSameDelay, kRandomDelays, kGrowingDelays };

std::vector<double> Delays(Pattern pattern) {
    std::vector<double> delays(kCalls);
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    for (int i = 0; i < kCalls; ++i) {
        switch (pattern) {
            case kSameDelay:
                delays[i] = 0.5;
                break;
            case kRandomDelays:
                delays[i] = spread(engine);
                break;
            case kGrowingDelays:
                delays[i] = i * 0.001;
                break;
        }
    }
    return delays;
}

void BM_ScheduleAndRun1000(benchmark::State& state) {
    const std::vector<double> delays = Delays(static_cast<Pattern>(state.range(0)));
    platform::ManualClock clock;
    DelayCallBack scheduler(clock);
    int ran = 0;
    for (auto _ : state) {
        for (double d : delays)
            scheduler.Add(d, [&ran] { ++ran; });
        clock.Advance(2.0);
        scheduler.Update();
    }
    if (ran != kCalls * static_cast<int>(state.iterations())) state.SkipWithError("calls went missing");
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.SetLabel(state.range(0) == kSameDelay      ? "same delay"
                   : state.range(0) == kRandomDelays ? "random delays"
                                                     : "growing delays");
}
BENCHMARK(BM_ScheduleAndRun1000)->Arg(kSameDelay)->Arg(kRandomDelays)->Arg(kGrowingDelays);

// Schedule 1,000 calls due within half a second, then step 1/60 s frames until all have run.
void BM_TimeManager1000OverFrames(benchmark::State& state) {
    const std::vector<double> delays = Delays(kRandomDelays);
    GameContext context(platform::Runtime::CreateHeadless());
    int ran = 0;
    for (auto _ : state) {
        for (double d : delays)
            TimeManager::SetupInvoke(d * 0.5, [&ran] { ++ran; });
        context.Runtime().RunFor(0.55);
    }
    if (ran != kCalls * static_cast<int>(state.iterations())) state.SkipWithError("calls went missing");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_TimeManager1000OverFrames);

// Cancel and reschedule, as a sender retrying after a failure does.
void BM_CancelAndReschedule(benchmark::State& state) {
    platform::ManualClock clock;
    DelayCallBack scheduler(clock);
    for (int i = 0; i < 8; ++i)
        scheduler.Add(10.0 + i, [] {});
    int id = scheduler.Add(5.0, [] {});
    for (auto _ : state) {
        scheduler.Remove(id);
        id = scheduler.Add(5.0, [] {});
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_CancelAndReschedule);

}  // namespace
