#include "editor/LevelProblems.h"

#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/Routing.h"

namespace quillo::editor {
namespace {

std::string CellText(Vec2i c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// The engine waits beside the exit; it stands outside the board only for an exit on the top or bottom
// row whose piece points out of the board.
void CheckExit(const MapInfo& map, const std::string& file, std::vector<std::string>& problems) {
    const Vec2i exit{map.ExitX, map.ExitY};
    const bool top = exit.y == map.MapY - 1;
    const bool bottom = exit.y == 0;
    if (!top && !bottom) {
        problems.push_back(file + ": exit " + CellText(exit) +
                           " is not on the top or bottom row, so the engine would stand on the board");
        return;
    }
    for (const auto& piece : map.TracksInMap) {
        if (piece.Position != exit) continue;
        const Direction out = top ? Direction::Up : Direction::Down;
        if (!routing::HasExit(piece.TrackType, out))
            problems.push_back(file + ": the exit piece at " + CellText(exit) + " has no track leading " +
                               (top ? "up" : "down") + " out of the board to the engine");
    }
}

}  // namespace

std::vector<std::string> FindLevelProblems(const MapInfo& map, std::string_view file) {
    std::vector<std::string> problems = ReadLevelData::FindMapProblems(map, file);
    if (problems.empty()) CheckExit(map, std::string(file), problems);
    return problems;
}

}  // namespace quillo::editor
