#pragma once
// A difficulty score for a level configuration, from what the solver found: the fewest pieces, the cars,
// the search effort, the traps, how many layouts win at the minimum, and the mechanics the board uses.

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/core/MapInfo.h"
#include "solver/Solver.h"

namespace quillo::tools {

// The mechanics a level teaches, in the order the chapters introduce them.
enum class Mechanic { Turns, Order, Tap, Railing, Tunnel, Colour };
inline constexpr int kMechanicCount = 6;

const char* MechanicName(Mechanic mechanic);
// Parses a mechanic's name; false for an unknown one.
bool ParseMechanic(std::string_view name, Mechanic& mechanic);

// The mechanics a map and its solution use: turns always; the order of cars with two or more; taps
// when the solution taps; a railing with its button; tunnels; colour-switched junctions.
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
