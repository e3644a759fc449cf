#pragma once
// The level generator of the level tool. A random solution route is laid back from an exit on the top or
// bottom row with the mechanic on it, stones go on the cells of every cheaper or bypassing solution the
// solver finds and come off again where they are not needed, and the result must pass the rejection
// rules. Everything follows from the seed: the same options give the same level.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Grade.h"
#include "economy/cfgLevelData.h"
#include "gameplay/core/MapInfo.h"
#include "solver/Solver.h"

namespace quillo::tools {

struct GenerateOptions {
    Mechanic mechanic = Mechanic::Turns;
    int difficulty = 1;  // 1-5
    std::uint64_t seed = 1;
    bool firstLevel = false;  // a chapter's opening level may be won with fewer than three pieces
    // The mechanics of a mixed board (two or more of tap, railing, tunnel, colour); drawn from the seed
    // when empty.
    std::vector<Mechanic> mix;
    std::string assetsDir;
    std::string workDir;  // scratch files for the solver's runs
};

// What the rejection rules look at.
struct Evaluation {
    SolveResult result;
    std::optional<SolveResult> without;  // solved with the mechanic forbidden, when it can be
    // A mixed board: solved with each of its mechanics forbidden in turn.
    std::vector<std::pair<Mechanic, SolveResult>> withoutEach;
    std::optional<SolveResult> tapless;  // a level teaching the order of cars, solved without taps
    double score = 0.0;
};

// The first rejection rule a level breaks, or empty when it passes them all.
std::string RejectionOf(const MapInfo& map, const Evaluation& evaluation, const GenerateOptions& options);

// Solves a map (written to a scratch file in options.workDir) with a budget and evaluates it.
Evaluation Evaluate(const MapInfo& map, std::int32_t budget, const GenerateOptions& options);

struct Generated {
    bool ok = false;
    std::string error;  // when no attempt passed: the last rejection
    MapInfo map;
    cfgLevelData row;
    Evaluation evaluation;
    std::string tutorialSlide;  // cells "x,y|x,y|..." of the solution's first drag
    std::string tutorialTap;    // the first junction the solution taps, if any
    std::vector<Mechanic> mix;  // a mixed board's mechanics
    int attempts = 0;
};

Generated Generate(const GenerateOptions& options);

// Prop pieces a props level of this difficulty asks beyond its budget.
std::int32_t PropsNeeded(int difficulty);

// The map as a level map file.
std::string MapJson(const MapInfo& map);

}  // namespace quillo::tools
