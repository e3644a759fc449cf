// Cost of one tween manager update with 500 running tweens (the capacity the game sets), as plain
// float tweens, as vector tweens behind accessors (how scene objects are reached), and as 50
// sequences of 10 tweens each.

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <vector>

#include "platform/Log.h"
#include "platform/tween/TweenManager.h"

namespace {

using quillo::platform::Ease;
using quillo::platform::LoopType;
using quillo::platform::TweenManager;

// The sequence benchmark depends on this number: its 50 x 10 loops index a vector of this size up
// to 49 * 10 + 9 = 499, so the loops and this constant have to change together.
constexpr int kTweens = 500;
constexpr float kFrame = 1.0f / 60.0f;

// Callers create their tweens first and keep the animated values alive until this returns, since
// the tweens write into them through raw pointers on each update.
void RunFrames(benchmark::State& state, TweenManager& tweens) {
    tweens.Update(kFrame, kFrame);  // the start values are taken on the first update
    for (auto _ : state)
        tweens.Update(kFrame, kFrame);
    // Read after the timed loop, so the report shows the load that was still running at the end.
    state.counters["tweens"] = tweens.ActiveTweens();
}

void BM_Update500FloatTweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        // Durations run from 0.5 s to 0.999 s, about 30 to 60 frames, so the tweens turn round in
        // different frames and not all at once. Endless loops keep the load up however many
        // iterations the library picks.
        tweens.To(&values[i], 1.0f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state, tweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update500FloatTweens);

void BM_Update500AccessorVectorTweens(benchmark::State& state) {
    struct Node {
        glm::vec3 scale{1.0f};
    };
    TweenManager tweens;
    std::vector<Node> nodes(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // Both accessors capture this pointer by value, as they outlive the loop pass. The vector
        // has its full size already; growing it later would leave them dangling.
        Node* node = &nodes[i];
        tweens
            .To([node] { return node->scale; }, [node](glm::vec3 s) { node->scale = s; }, glm::vec3(1.2f),
                0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(node);
    }
    RunFrames(state, tweens);
    benchmark::DoNotOptimize(nodes.data());
}
BENCHMARK(BM_Update500AccessorVectorTweens);

void BM_Update50SequencesOf10(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens, 0.0f);
    for (int s = 0; s < 50; ++s) {
        auto sequence = tweens.CreateSequence();
        for (int i = 0; i < 10; ++i) {
            float* v = &values[s * 10 + i];
            // Five pairs per sequence: i = 0 appends a 0.2 s tween, i = 1 joins a 0.3 s tween to
            // it, i = 2 appends again, and so on.
            if (i % 2 == 0)
                sequence.Append(tweens.To(v, 1.0f, 0.2f));
            else
                sequence.Join(tweens.To(v, 1.0f, 0.3f));
        }
        sequence.AppendCallback([] {}).SetLoops(-1);
    }
    RunFrames(state, tweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update50SequencesOf10);

}  // namespace
