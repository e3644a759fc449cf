#pragma once
// A difficulty score for a level configuration, from what the solver found: the fewest pieces, the cars,
// the search effort, the traps, how many layouts win at the minimum, and the mechanics the board uses.

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/core/MapInfo.h"
#include "solver/Solver.h"

namespace quillo::tools {

// The mechanics a level teaches, in the order the chapters introduce them. Mixed is no mechanic of its
// own: a generated board with two or more of the others on it.
enum class Mechanic { Turns, Order, Tap, Railing, Tunnel, Colour, Props, Mixed };
inline constexpr int kMechanicCount = 8;
// The mechanics a board can use: all but Mixed.
inline constexpr int kBoardMechanicCount = 7;

const char* MechanicName(Mechanic mechanic);
// Parses a mechanic's name; false for an unknown one.
bool ParseMechanic(std::string_view name, Mechanic& mechanic);

// The mechanics a map and its solution use: turns always; the order of cars with two or more; taps
// when the solution taps; a railing with its button; tunnels; colour-switched junctions; props when
// the solution lays some beyond the budget.
std::vector<Mechanic> MechanicsOf(const MapInfo& map, const SolveLayout& solution);

// The score: higher is harder. Only solved results have one.
double DifficultyScore(const MapInfo& map, const SolveResult& result);

// The band of scores a generated level of difficulty d (1-5) must fall in: [low, high).
struct ScoreBand {
    double low;
    double high;
};
ScoreBand BandOf(int difficulty);

}  // namespace quillo::tools
