#pragma once
// Everything that keeps one level map from being played: the reader's checks (cells, pieces, cars,
// tunnels, the exit's piece) and where the engine can wait. `quillo-level check` and the editor's status
// line list the same lines.

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/core/MapInfo.h"

namespace quillo::editor {

// One line per problem, each prefixed with file; empty when the map can be played.
std::vector<std::string> FindLevelProblems(const MapInfo& map, std::string_view file);

}  // namespace quillo::editor
