/*
 * Solves each level configuration and compares its stored star thresholds with those derived from
 * the result. CheckThresholdsBySolving gets its rows and the list of fixed levels from
 * LoadConfigurations, builds a problem per row and runs the solver on it. It returns the
 * disagreements as text lines and fills the summary even when the tables do not load.
 */
#include "SolveCheck.h"

#include "SolveCommand.h"
#include "platform/Clock.h"

namespace quillo::tools {

namespace {

std::string ListText(const std::vector<std::int32_t>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    return text + "]";
}

}  // namespace

// With a budget of 7, a minimum of 4 and a next winning count of 5 this gives [7, 5, 4]. If the
// next count is missing or is 9, beyond the budget, it gives [7, 7, 4].
std::vector<std::int32_t> ThresholdsFromSolve(std::int32_t budget, const SolveResult& result) {
    // With no other winning count within the budget every win earns three stars; two stars then span
    // the budget, as one would.
    const std::int32_t next =
        result.nextWinning && *result.nextWinning <= budget ? *result.nextWinning : budget;
    return {budget, next, result.minimum};
}

std::vector<std::string> CheckThresholdsBySolving(const std::string& assetsDir, std::string& summary) {
    platform::RealClock wall;
    std::vector<std::string> problems;
    std::string problem;
    std::vector<cfgLevelFixed> fixed;
    const auto configs = LoadConfigurations(assetsDir, problem, &fixed);
    if (!configs) {
        summary = "solved: the tables do not load";
        return {"solve: " + problem};
    }
    std::int64_t layouts = 0;
    for (const cfgLevelData& config : *configs) {
        // A configuration counts as fixed when some cfgLevelFixed row names its Id; the solve
        // problem carries this flag.
        bool isFixed = false;
        for (const cfgLevelFixed& row : fixed)
            isFixed = isFixed || row.LevelId == config.Id;
        const std::string label =
            "cfgLevelData " + std::to_string(config.Id) + " (" + config.LevelShape + ")";
        std::optional<SolveProblem> solve = ProblemForConfiguration(assetsDir, config, isFixed, problem);
        if (!solve) continue;  // the table checks report a map that does not read
        const SolveResult result = Solve(*solve);
        // Added before the result is judged, so layouts played in failed or unsolved searches
        // count in the summary too.
        layouts += result.candidates;
        if (!result.error.empty()) {
            problems.push_back(label + ": " + result.error);
        } else if (!result.solved) {
            problems.push_back(label + ": " + NoSolutionText(*solve));
        } else {
            const std::vector<std::int32_t> wanted = ThresholdsFromSolve(config.RailNum, result);
            // The vectors must match in length and order, so the same three numbers in another
            // order are reported.
            if (config.StarRating != wanted)
                problems.push_back(label + ": StarRating " + ListText(config.StarRating) +
                                   " disagrees with the solver, which asks for " + ListText(wanted) +
                                   " (minimum " + std::to_string(result.minimum) + ")");
        }
    }
    summary = "solved: " + std::to_string(configs->size()) + " configurations, " + std::to_string(layouts) +
              " layouts played, " + std::to_string(static_cast<int>(wall.RealtimeSinceStartup() * 1000.0)) +
              " ms";
    return problems;
}

}  // namespace quillo::tools
