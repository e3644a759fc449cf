#pragma once
// The solve problem of a shipped configuration, for the solver benchmarks.

#include <optional>
#include <string>
#include <vector>

#include "SolveCommand.h"
#include "platform/Resources.h"
#include "solver/Solver.h"

namespace quillo::tools {

// The problem of the first configuration of the built-in assets that plays shape; none when the tables
// do not load or no configuration plays it.
inline std::optional<SolveProblem> ShippedProblem(const std::string& shape) {
    const std::string assets = platform::Resources::DefaultAssetsDir();
    std::string problem;
    std::vector<cfgLevelFixed> fixed;
    const auto configs = LoadConfigurations(assets, problem, &fixed);
    if (!configs) return std::nullopt;
    for (const cfgLevelData& config : *configs)
        if (config.LevelShape == shape) return ProblemForConfiguration(assets, config, true, problem);
    return std::nullopt;
}

}  // namespace quillo::tools
