#pragma once
// A replay script: which level to play, the extra-track props in the bag, and the player's actions in
// order (tool buttons, drags, taps, the start button). The replay tool, the level validator and the
// game's autoplay read them; the reference solutions under assets/Solutions are such scripts.
//
//     {"map": "Level01.json", "railNum": 5, "starRating": [5, 4, 3],
//      "actions": [{"drag": [[2, 0], [2, 1], [2, 2]]}, {"start": true}]}
//
// The level is one of "level": N (fixed level N of the shipped tables), "endless": N, "map": PATH (a
// level map file beside the script or below it: no leading "/" and no ".." part) or "shape": NAME (the
// shipped level map Config/LevelShaper/NAME of the assets, as a LevelShape names it), the last two with
// "railNum" and "starRating". "propTracks" (default 0) is the extra-track supply. An action is
// {"mode": "Laying" | "Delete" | "UsingProp"}, {"drag": [[x, y], ...]}, {"tap": [x, y]} or
// {"start": true} or {"undo": true} (takes back the last drag or tap). "note" may hold a comment.
// "piecesUsed" records how many ordinary pieces the solution has in use when the run starts; the level
// tool checks it against the budgets without replaying, and the validator against the replay. Every
// reference solution carries it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/input/PlayerAction.h"

namespace quillo {

struct ReplayScript {
    enum class Source { FixedLevel, EndlessLevel, Map, Shape };

    Source source = Source::Map;
    std::int32_t level = 0;                // FixedLevel, EndlessLevel
    std::string mapPath;                   // Map: as written in the script
    std::string mapFile;                   // Map: resolved against the script's folder
    std::string shape;                     // Shape: the LevelShape of a shipped level map
    std::int32_t railNum = 0;              // Map, Shape
    std::vector<std::int32_t> starRating;  // Map, Shape
    std::int32_t propTracks = 0;
    std::vector<PlayerAction> actions;
    std::string note;
    std::optional<std::int32_t> piecesUsed;
};

struct ScriptResult {
    std::optional<ReplayScript> script;
    std::string error;  // one line, when there is no script
};

// Parses the text of a script. folder resolves a relative "map" path; name prefixes every error.
ScriptResult ParseReplayScript(std::string_view text, std::string_view name, const std::string& folder);
// Reads and parses a script file.
ScriptResult ReadReplayScript(const std::string& path);

}  // namespace quillo
