/*
 * Turns a solved map into a difficulty score and translates between mechanics and their names.
 * DifficultyScore builds on MechanicsOf, which reads the map and the solver's solution, and BandOf
 * gives the range a score should fall in. The names and the score both use the numeric value of
 * Mechanic, so the order of that enum matters to both.
 */
#include "Grade.h"

#include <algorithm>
#include <cmath>

#include "gameplay/core/TrackFunctionType.h"

namespace quillo::tools {

namespace {

// Indexed by the value of Mechanic, so the names must stand in the enum's order.
constexpr const char* kNames[kMechanicCount] = {"turns",  "order",  "tap",   "railing",
                                                "tunnel", "colour", "props", "mixed"};

}  // namespace

const char* MechanicName(Mechanic mechanic) {
    return kNames[static_cast<int>(mechanic)];
}

bool ParseMechanic(std::string_view name, Mechanic& mechanic) {
    // Names must match exactly, case included. On failure mechanic keeps its old value.
    for (int i = 0; i < kMechanicCount; ++i) {
        if (name == kNames[i]) {
            mechanic = static_cast<Mechanic>(i);
            return true;
        }
    }
    if (name == "color") {
        mechanic = Mechanic::Colour;
        return true;
    }
    return false;
}

std::vector<Mechanic> MechanicsOf(const MapInfo& map, const SolveLayout& solution) {
    // Turns counts for every level. Tap and props are read from the solution, railing, tunnel and
    // colour from the map, so a railing counts once it is on the board.
    std::vector<Mechanic> used{Mechanic::Turns};
    if (map.TrainsInMap.size() >= 2) used.push_back(Mechanic::Order);
    // A tap in Delete mode deletes; the others switch junctions.
    bool deleting = false;
    bool tap = false;
    for (const PlayerAction& action : solution.actions) {
        if (action.kind == PlayerAction::Kind::Mode) deleting = action.mode == OperatingStatus::Delete;
        if (action.kind == PlayerAction::Kind::Tap && !deleting) tap = true;
    }
    if (tap) used.push_back(Mechanic::Tap);
    bool railing = false, tunnel = false, colour = false;
    for (const TracksInMap& track : map.TracksInMap) {
        railing = railing || track.FunctionType == TrackFunctionType::Railing;
        tunnel = tunnel || track.FunctionType == TrackFunctionType::Tunnel;
        colour = colour || track.FunctionType == TrackFunctionType::ChangeTrack;
    }
    if (railing) used.push_back(Mechanic::Railing);
    if (tunnel) used.push_back(Mechanic::Tunnel);
    if (colour) used.push_back(Mechanic::Colour);
    if (solution.props > 0) used.push_back(Mechanic::Props);
    return used;
}

// One car, 6 pieces, 300 nodes, 2 traps, one winning layout and only turns give 6 + 0 + 2 + 2 + 0
// + 0 - 0 = 10.0. Traps beyond five add nothing, and a winning count of 0 is read as 1 to keep the
// logarithm finite.
double DifficultyScore(const MapInfo& map, const SolveResult& result) {
    if (!result.solved) return 0.0;
    const double cars = static_cast<double>(map.TrainsInMap.size());
    const double mechanics = static_cast<double>(MechanicsOf(map, result.solution).size());
    // More pieces, cars, search and traps make a level harder; many winning layouts make it easier; a
    // mechanic taught later is a harder idea than one taught before it.
    int hardest = 0;
    for (Mechanic m : MechanicsOf(map, result.solution))
        hardest = std::max(hardest, static_cast<int>(m));
    // Prop pieces are pieces to place like the others.
    const double score = 1.0 * (result.minimum + result.props) + 2.0 * (cars - 1.0) +
                         1.0 * std::log2(1.0 + static_cast<double>(result.nodes) / 100.0) +
                         1.0 * std::min<double>(static_cast<double>(result.traps.size()), 5.0) +
                         1.0 * (mechanics - 1.0) + 1.5 * hardest -
                         1.0 * std::log2(static_cast<double>(std::max(result.winning, 1)));
    // The band is tested on the rounded score, so 15.96 counts as 16.0.
    return std::round(score * 10.0) / 10.0;
}

ScoreBand BandOf(int difficulty) {
    const int d = std::clamp(difficulty, 1, 5);
    // Each band is 14 wide and starts 4 above the one before, so neighbours overlap: difficulty 1
    // covers 2 to 16, difficulty 3 covers 10 to 24.
    return {2.0 + 4.0 * (d - 1), 16.0 + 4.0 * (d - 1)};
}

}  // namespace quillo::tools
