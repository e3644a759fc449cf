#pragma once
// The slower half of "quillo-level check --solve": every level configuration solved, and its star
// thresholds compared with what the solver finds. Three stars for the fewest pieces that win, two for
// the next count that wins with a different layout (the budget when none does within it), one for
// anything within the budget.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/Solver.h"

namespace quillo::tools {

// The thresholds [budget, next winning count, minimum] that a configuration's solve result asks for.
std::vector<std::int32_t> ThresholdsFromSolve(std::int32_t budget, const SolveResult& result);

// One line per configuration whose thresholds disagree with the solver or that has no solution;
// summary gets one line.
std::vector<std::string> CheckThresholdsBySolving(const std::string& assetsDir, std::string& summary);

}  // namespace quillo::tools
