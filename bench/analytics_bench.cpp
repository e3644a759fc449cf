// Cost of one analytics record on the desktop: a level event of twelve parameters turned into its JSON
// line, and the same line appended to its stream file (one write, rotation checks included).
//
//   Line      serialising the record
//   Record    serialising and appending it to <dir>/analytics/product.jsonl

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "services/JsonLinesAnalytics.h"

namespace quillo {
namespace {

AnalyticsEvent VictoryEvent() {
    return {"Level_Victory",
            {{"OriginalLevel_ID", std::int64_t{1001}},
             {"ChapterID", std::int64_t{1}},
             {"LevelType", std::string("New")},
             {"LevelGameType", std::string("Normal ")},
             {"StarNum", std::int64_t{3}},
             {"UseSteps", std::int64_t{12}},
             {"ResetTime", std::int64_t{0}},
             {"RailPlaceNum", std::int64_t{9}},
             {"CurrentRailPlaceNum", std::int64_t{9}},
             {"CurrentSuperRailNum", std::int64_t{0}},
             {"Level_ID", std::string("1")},
             {"IsNew", true}}};
}

void Line(benchmark::State& state) {
    const AnalyticsEvent event = VictoryEvent();
    std::uint64_t seq = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyticsLine(1767225600123, ++seq, "event", event));
}
BENCHMARK(Line);

void Record(benchmark::State& state) {
    char pattern[] = "/tmp/quillo-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    {
        platform::ManualClock clock;
        JsonLinesAnalytics analytics(dir, clock);
        const AnalyticsEvent event = VictoryEvent();
        for (auto _ : state)
            analytics.Record(AnalyticsStream::Product, "event", event);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(Record);

}  // namespace
}  // namespace quillo
