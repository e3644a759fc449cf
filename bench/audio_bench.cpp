// How long the synthesiser takes to make each clip: the music is made the first time it plays, so its
// time is a pause at the start of a screen unless it is made ahead.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/ClipRecipes.h"

namespace {

void BM_RenderClip(benchmark::State& state, const quillo::ClipRecipe* recipe) {
    for (auto _ : state) {
        quillo::platform::PcmClip clip = recipe->render();
        benchmark::DoNotOptimize(clip.samples.data());
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const quillo::ClipRecipe& recipe : quillo::ClipRecipes())
        benchmark::RegisterBenchmark(("BM_RenderClip/" + std::string(recipe.path)).c_str(), BM_RenderClip,
                                     &recipe)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
