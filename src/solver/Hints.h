#pragma once
// Hints: the next step of a minimal solution that agrees with what the player has laid, or the piece to
// take away when what is laid fits no minimal solution. The level is solved once, in slices, by the
// exact solver; each hint then compares the board with the winning layouts at the minimum.
//
//     HintFinder finder(*problem);
//     while (!finder.Step()) {}              // the game spreads this over frames
//     const Hint hint = finder.For(*game.Level());

#include <cstdint>
#include <optional>
#include <string>

#include "economy/cfgLevelData.h"
#include "gameplay/core/ShareCode.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"
#include "gameplay/input/PlayerAction.h"
#include "solver/Solver.h"

namespace quillo {

class Level;

namespace platform {
class Resources;
}

// Gold a hint costs; hints are free.
inline constexpr std::int32_t kHintGoldCost = 0;

struct Hint {
    enum class Kind {
        Lay,       // lay (or reshape, or switch) the piece in cell to type: shown as a ghost piece
        Remove,    // take the piece in cell away
        Start,     // the board is a minimal solution: start the run
        Unsolved,  // the level has no solution within its budget
    };

    Kind kind = Kind::Unsolved;
    Vec2i cell{0, 0};
    TrackType type = TrackType::VerticalTrack;
    // The solution's action that does it (a drag, a tap, a tap in Delete mode), with the tool mode it
    // needs; for Remove of a piece the player laid, a tap in Delete mode on it.
    std::optional<PlayerAction> step;
    OperatingStatus mode = OperatingStatus::Laying;
    bool onPiece = false;  // Lay: the cell holds a piece already, to reshape or switch

    // One line for the player.
    std::string Text() const;
};

class HintFinder {
public:
    explicit HintFinder(tools::SolveProblem problem) : _job(std::move(problem)) {}

    // One slice of the solve; true once hints can be given.
    bool Step() { return _job.Step(); }
    bool Ready() const { return _job.Done(); }

    // The hint for the board as it stands (before the run). Only once Ready.
    Hint For(const Level& board) const;

private:
    tools::SolveJob _job;
};

// The solve problem of a level configuration as the game plays it, its map read through resources;
// none, with why, when the map does not read.
std::optional<tools::SolveProblem> HintProblem(const platform::Resources& resources,
                                               const cfgLevelData& config, bool isFixed, std::string& error);
// The solve problem of a level shared by code: its map as the code holds it, with its budget and stars.
tools::SolveProblem SharedHintProblem(const SharedLevel& level, const std::string& assetsDir);

}  // namespace quillo
