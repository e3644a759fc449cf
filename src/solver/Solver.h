#pragma once
// The exact solver of the level tool: the fewest ordinary pieces in use with which a level is won.
//
// Candidate layouts are route trees grown from the exit: one route per car, in number order, each
// ending where it joins the routes laid before it (or the exit). Empty cells cost one piece, the
// designer's pieces route cars by their shapes, tunnels jump to their partners, junctions may take
// either setting (a tap, or a colour signal on the way) and ordinary pieces of the map may be deleted.
// The search deepens on the piece count from a lower bound and prunes only what cannot win: routes
// longer than the budget left allows, cells that would need four exits, routes that meet a laid piece
// head-on or run in a loop, and boards already seen. Every candidate is then played by the real game
// (the board commands, the real movement and contacts on the fixed step), because arrival order and
// crashes depend on timing along the curves, not on cell counts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/cfgLevelData.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/input/PlayerAction.h"

namespace quillo::tools {

// Mechanics a search may be told to do without.
struct SolveForbid {
    bool tap = false;     // no junction switched by a tap
    bool button = false;  // no route over a button
    bool tunnel = false;  // no route through a tunnel
    bool colour = false;  // no route over a colour-switched junction
    bool remove = false;  // no ordinary map piece deleted
    bool prop = false;    // no extra-track props (the solver lays none in any case)
};

// Parses one --forbid name into forbid; false for an unknown name.
bool ForbidMechanic(std::string_view name, SolveForbid& forbid);

struct SolveProblem {
    MapInfo map;
    // What is played: a configuration (its map read from the assets), a bare map file, or without
    // either, the map above as it stands.
    std::optional<cfgLevelData> configuration;
    bool configurationIsFixed = true;
    std::string mapFile;  // for a bare map
    std::string assetsDir;
    std::int32_t budget = 0;  // ordinary pieces the player may lay
    std::vector<std::int32_t> starRating;
    SolveForbid forbid;
    // How far above the minimum the search goes on looking for the next winning count.
    bool findNextWinning = true;
};

// One layout the search built: the pieces of ordinary track on the board when the run starts.
struct SolvePiece {
    Vec2i cell{0, 0};
    TrackType type = TrackType::HorizontalTrack;
    bool operator==(const SolvePiece&) const = default;
};

struct SolveLayout {
    std::int32_t pieces = 0;  // ordinary pieces in use
    std::vector<SolvePiece> laid;
    std::vector<Vec2i> deleted;  // map pieces taken away
    std::vector<PlayerAction> actions;
};

struct SolveResult {
    bool solved = false;
    std::int32_t minimum = 0;
    std::optional<std::int32_t> nextWinning;  // the smallest winning count above the minimum
    std::int32_t lowerBound = 0;
    std::int32_t winning = 0;  // winning layouts at the minimum
    SolveLayout solution;
    std::vector<SolveLayout> winners;  // every winning layout at the minimum, the solution first
    std::vector<SolveLayout> traps;    // losing layouts at the minimum and one above
    std::int64_t nodes = 0;            // route steps searched
    std::int64_t candidates = 0;       // layouts played by the game
    std::int64_t unreproduced = 0;     // layouts the actions did not build (never counted as a win)
    double seconds = 0.0;
    std::string error;  // when the level could not be played at all
};

SolveResult Solve(const SolveProblem& problem);

// The same search in slices, for a caller that must not stall (the game's hints): each Step does the
// set-up, the routes of one piece count, or plays one layout, and says whether the search is over.
// Stepped to the end, the result is Solve's.
class SolveJob {
public:
    explicit SolveJob(SolveProblem problem);
    ~SolveJob();
    SolveJob(const SolveJob&) = delete;
    SolveJob& operator=(const SolveJob&) = delete;

    bool Step();
    bool Done() const;
    // Complete once Done.
    const SolveResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

// The replay script of a layout's actions, for a map file or a configuration.
std::string SolutionScript(const SolveProblem& problem, const SolveLayout& layout, const std::string& mapRef);

}  // namespace quillo::tools
