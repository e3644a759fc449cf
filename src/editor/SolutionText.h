#pragma once
// The text of a reference solution (a replay script) as the editor keeps it: one key a line and one
// action a line, like the shipped solutions.

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/input/PlayerAction.h"

namespace quillo::editor {

struct SolutionRecord {
    std::string note;
    std::string levelKey;  // "map" (a file beside the script) or "shape" (a shipped level map)
    std::string levelName;
    std::int32_t railNum = 0;
    std::vector<std::int32_t> starRating;
    std::int32_t piecesUsed = 0;
    std::vector<PlayerAction> actions;
};

std::string WriteSolutionText(const SolutionRecord& solution);

}  // namespace quillo::editor
