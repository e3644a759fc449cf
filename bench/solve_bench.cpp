// Cost of the level tool's exact solver on each shipped 8 x 8 board, on one core: the whole search,
// every candidate layout played by the game. Counters give the search effort: route steps and layouts
// played.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ShippedProblem.h"
#include "solver/Solver.h"

namespace quillo::tools {
namespace {

void BM_SolveShipped8x8(benchmark::State& state, const std::string& shape) {
    std::optional<SolveProblem> solve = ShippedProblem(shape);
    if (!solve || solve->map.MapX != 8 || solve->map.MapY != 8) {
        state.SkipWithError(("no 8 x 8 configuration plays " + shape).c_str());
        return;
    }
    SolveResult result;
    for (auto _ : state) {
        result = Solve(*solve);
        benchmark::DoNotOptimize(result.minimum);
    }
    if (!result.solved) state.SkipWithError("no solution");
    state.counters["minimum"] = result.minimum;
    state.counters["route_steps"] = static_cast<double>(result.nodes);
    state.counters["layouts_played"] = static_cast<double>(result.candidates);
}

BENCHMARK_CAPTURE(BM_SolveShipped8x8, Level08, std::string("Chapter2/Level08"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShipped8x8, Endless04, std::string("Endless/Endless04"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillo::tools
