// The game's hint solve in the slices it runs in: for the shipped configurations whose whole solve
// costs most, the longest single slice (the frame's work when one slice fills it) and the number of
// slices. The game stops adding slices to a frame after 12 ms, so the longest slice bounds a frame's
// hint work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ShippedProblem.h"
#include "solver/Solver.h"

namespace quillo::tools {
namespace {

void BM_HintSlices(benchmark::State& state, const std::string& shape) {
    std::optional<SolveProblem> solve = ShippedProblem(shape);
    if (!solve) {
        state.SkipWithError(("no configuration plays " + shape).c_str());
        return;
    }
    solve->findNextWinning = false;  // as the hints ask
    double longest = 0.0;
    std::int64_t slices = 0;
    for (auto _ : state) {
        SolveJob job(*solve);
        slices = 0;
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, ms);
            ++slices;
        }
        benchmark::DoNotOptimize(job.Result().minimum);
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = static_cast<double>(slices);
}

BENCHMARK_CAPTURE(BM_HintSlices, order_2_710, std::string("Generated/order-2-710"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HintSlices, order_3_940, std::string("Generated/order-3-940"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HintSlices, colour_4_830, std::string("Generated/colour-4-830"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HintSlices, Level08, std::string("Chapter2/Level08"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillo::tools
