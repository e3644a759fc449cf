/*
 * Finds a level by trial and rejection: each attempt lays out a random board, has the solver play
 * it, adjusts it with stones and keeps it only if no rule is broken. Generate drives this: Builder
 * makes the map and remembers the route cells, Evaluate runs the solver with and without the
 * taught mechanic, and RejectionOf judges the outcome. One Dice per attempt is shared by Generate
 * and its Builder, so the order of draws is part of the result: an added, dropped or moved draw
 * changes the levels that existing seeds give.
 */
#include "Generator.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "SolveCheck.h"
#include "gameplay/core/Routing.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "platform/FileSystem.h"

namespace quillo::tools {

namespace {

// Layouts tried before Generate gives up and reports the last rejection.
constexpr int kAttempts = 60;
// Each stone added costs another Evaluate, and taking it off again costs one more, so this also
// bounds the solver runs of an attempt.
constexpr int kMaxStones = 14;

// Uniform enough for board sizes, and the same on every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : _engine(seed) {}
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, which avoids a remainder
    // by zero and leaves the engine where it was.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(_engine() % static_cast<std::uint64_t>(n)); }
    // Chance(50) holds for the draws 0 to 49. It uses up one draw whatever the outcome.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937_64 _engine;
};

// The calls here pass neighbouring cells of a route, one step apart.
Direction Towards(Vec2i from, Vec2i to) {
    return routing::StepSide(from, to);
}

// Any direction other than Left or Right, None included, gives the vertical piece.
TrackType StraightAlong(Direction d) {
    return d == Direction::Left || d == Direction::Right ? TrackType::HorizontalTrack
                                                         : TrackType::VerticalTrack;
}

// The shape of a route through cell `at` between its neighbours a and b.
TrackType ShapeBetween(Vec2i at, Vec2i a, Vec2i b) {
    const std::array<Direction, 2> exits{Towards(at, a), Towards(at, b)};
    return routing::ShapeOf(std::span<const Direction>(exits.data(), exits.size()));
}

// A piece starts with its railing closed. Only the tunnels pass a mouth; the other pieces keep
// None.
TracksInMap Piece(Vec2i cell, TrackType type, TrackFunctionType function, TrackColor color,
                  Direction mouth = Direction::None) {
    TracksInMap piece;
    piece.Position = cell;
    piece.TrackType = type;
    piece.FunctionType = function;
    piece.TunnelDirection = mouth;
    piece.TrackColor = color;
    piece.IsRailingOpen = false;
    return piece;
}

bool Has(const std::vector<Mechanic>& list, Mechanic m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

// Sets the one ban that takes the mechanic away from the solver. A railing is tested by banning
// its button. Turns, Order and Mixed have no single ban: the result is false, forbid stays as it
// was, and Evaluate skips the comparison run.
bool ForbidFor(Mechanic mechanic, SolveForbid& forbid) {
    switch (mechanic) {
        case Mechanic::Props:
            forbid.prop = true;
            return true;
        case Mechanic::Tap:
            forbid.tap = true;
            return true;
        case Mechanic::Railing:
            forbid.button = true;
            return true;
        case Mechanic::Tunnel:
            forbid.tunnel = true;
            return true;
        case Mechanic::Colour:
            forbid.colour = true;
            return true;
        default:
            return false;
    }
}

// A board in the making: the route cells (exit first), what the designer placed, and the cars.
class Builder {
public:
    // Keeps references to options and dice, so both must outlive the Builder. Difficulty is
    // clamped to 1-5 before it indexes the tables: difficulty 3 gives a 6 by 6 board and a walk of
    // 8 or 9 cells, or 14 or 15 for a mixed board with a tunnel (4 more for the tunnel, 2 for the
    // mix).
    Builder(const GenerateOptions& options, Dice& dice) : _options(options), _dice(dice) {
        const int d = std::clamp(options.difficulty, 1, 5);
        static constexpr int kSide[] = {5, 6, 6, 7, 8};
        static constexpr int kLength[] = {5, 6, 8, 9, 11};
        _size = {kSide[d - 1], kSide[d - 1]};
        // A tunnel skips part of its route: the route is laid longer.
        const bool tunnel = options.mechanic == Mechanic::Tunnel ||
                            (options.mechanic == Mechanic::Mixed && Has(options.mix, Mechanic::Tunnel));
        _length = kLength[d - 1] + _dice.Below(2) + (tunnel ? 4 : 0);
        // A second mechanic on the same route needs room of its own.
        if (options.mechanic == Mechanic::Mixed) _length += 2;
    }

    // Lays the main route, then perhaps a branch, then the cars, then the mechanic, and returns
    // nothing as soon as one step does not fit. There is no backtracking and _taken keeps the
    // cells of a failed walk, so a Builder is good for one call; Generate makes a new one for each
    // attempt.
    std::optional<MapInfo> Build() {
        MapInfo map;
        map.MapX = _size.x;
        map.MapY = _size.y;
        const bool top = _dice.Chance(50);
        // The column runs from 1 to width - 2, so the exit is never in a corner.
        const Vec2i exit{1 + _dice.Below(_size.x - 2), top ? _size.y - 1 : 0};
        map.ExitX = exit.x;
        map.ExitY = exit.y;
        _taken.insert(Key(exit));
        // The first cell lies straight inside the exit, in the same column, which is why the
        // exit's own piece can be a fixed vertical track.
        const Vec2i first{exit.x, top ? exit.y - 1 : exit.y + 1};
        std::vector<Vec2i> route{exit, first};
        _taken.insert(Key(first));
        if (!Walk(route, _length)) return std::nullopt;
        // Props levels come through here as well, because Generate has them laid out as Turns.
        if (_options.mechanic == Mechanic::Turns && Turns(route) < 2) return std::nullopt;
        map.TracksInMap.push_back(
            Piece(exit, TrackType::VerticalTrack, TrackFunctionType::Normal, TrackColor::Color_1));

        // routes[0] is the main route and the one that carries the mechanic's pieces; a branch, if
        // there is one, is routes[1].
        std::vector<std::vector<Vec2i>> routes{route};
        const bool mixedTap = _options.mechanic == Mechanic::Mixed && Has(_options.mix, Mechanic::Tap);
        // The conditions are tested from left to right, so the coin is tossed only from difficulty
        // 4 on and only when no mechanic already calls for a second car.
        if (_options.mechanic == Mechanic::Order || _options.mechanic == Mechanic::Tap || mixedTap ||
            (_options.difficulty >= 4 && _dice.Chance(50))) {
            // A second car joins the first one's route at a laid cell.
            const int join = 2 + _dice.Below(static_cast<int>(route.size()) - 4);
            // The branch starts with the shared cell. With 7 cells on the main route the join is
            // at position 2, 3 or 4, which keeps it off the exit, the cell inside it, the car and
            // the cell before the car.
            std::vector<Vec2i> branch{route[static_cast<size_t>(join)]};
            std::vector<Vec2i> sides;
            for (Direction d : routing::kSides) {
                const Vec2i n = branch[0] + routing::Step(d);
                // OnBoard has to come before the lookup, since a cell off the board can share its
                // key with one on it.
                if (OnBoard(n) && _taken.count(Key(n)) == 0) sides.push_back(n);
            }
            if (sides.empty()) return std::nullopt;
            branch.push_back(sides[static_cast<size_t>(_dice.Below(static_cast<int>(sides.size())))]);
            // The branch now has two cells, which Walk needs to work out its first heading.
            _taken.insert(Key(branch.back()));
            if (!Walk(branch, 3 + _dice.Below(3))) return std::nullopt;
            routes.push_back(branch);
        }

        // Cars at the far ends, facing back along their routes, each on a fixed straight.
        for (size_t i = 0; i < routes.size(); ++i) {
            const std::vector<Vec2i>& r = routes[i];
            // Routes are stored from the exit outwards, so the last cell is where the car starts
            // and the cell before it is the one it faces.
            const Vec2i cell = r.back();
            const Direction facing = Towards(cell, r[r.size() - 2]);
            TrainsInMap car;
            car.Position = cell;
            car.Direction = facing;
            car.Index = static_cast<std::int32_t>(i);
            map.TrainsInMap.push_back(car);
            map.TracksInMap.push_back(
                Piece(cell, StraightAlong(facing), TrackFunctionType::Normal, TrackColor::Color_1));
        }
        // One flag for each position on the main route, shared by all PlaceMechanic calls so that
        // the mechanics of a mixed board do not land on the same cell.
        std::vector<bool> used(routes[0].size(), false);
        // Tap is missing from the list below because the second car laid above already provides
        // for it.
        if (_options.mechanic == Mechanic::Mixed) {
            // The mechanic that needs the longest stretch of route goes first.
            for (Mechanic m : {Mechanic::Tunnel, Mechanic::Railing, Mechanic::Colour})
                if (Has(_options.mix, m) && !PlaceMechanic(map, routes[0], m, used)) return std::nullopt;
        } else if (!PlaceMechanic(map, routes[0], _options.mechanic, used)) {
            return std::nullopt;
        }
        // Filled last, so the set stays empty when Build fails. As a set it counts the cell where
        // the routes join once. It also holds the cells that a tunnel skips.
        for (const auto& r : routes)
            for (Vec2i c : r)
                _route.insert(Key(c));
        return map;
    }

    const std::set<int>& RouteCells() const { return _route; }
    // Numbers the cells row by row: on a board 6 wide (2,3) is 20, and Cell(20) gives (2,3) back.
    // This is unique only on the board, as (-1,1) would give 5, the key of (5,0).
    int Key(Vec2i c) const { return c.y * _size.x + c.x; }
    Vec2i Cell(int key) const { return {key % _size.x, key / _size.x}; }
    bool OnBoard(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _size.x && c.y < _size.y; }

private:
    // Extends route by a self-avoiding walk until it holds `cells` more cells, keeping off the exit's row.
    bool Walk(std::vector<Vec2i>& route, int cells) {
        const int exitRow = route.front().y;
        // The route must already hold two cells here, as the heading is read from the last two.
        Direction heading = Towards(route[route.size() - 2], route.back());
        for (int i = 0; i < cells; ++i) {
            // A direction's share of the entries is its chance: with three ways open, straight on
            // fills two of four entries and is taken half the time.
            std::vector<Direction> options;
            for (Direction d : routing::kSides) {
                const Vec2i n = route.back() + routing::Step(d);
                if (!OnBoard(n) || _taken.count(Key(n)) != 0) continue;
                if (n.y == exitRow && route.size() > 1) continue;
                options.push_back(d);
                if (d == heading) options.push_back(d);  // straight on is likelier
            }
            // A dead end fails the whole walk rather than stepping back; the next attempt starts
            // from another seed.
            if (options.empty()) return false;
            heading = options[static_cast<size_t>(_dice.Below(static_cast<int>(options.size())))];
            route.push_back(route.back() + routing::Step(heading));
            // Marking each cell at once keeps the walk from crossing itself and keeps a later
            // branch off the main route.
            _taken.insert(Key(route.back()));
        }
        return true;
    }

    // Compares each step with the one before it, so a route of fewer than three cells has no
    // turns.
    static int Turns(const std::vector<Vec2i>& route) {
        int turns = 0;
        for (size_t i = 2; i < route.size(); ++i)
            if (Towards(route[i - 2], route[i - 1]) != Towards(route[i - 1], route[i])) ++turns;
        return turns;
    }

    // Puts the mechanic's pieces on the first route (exit first, car last), on cells no other mechanic
    // has taken (used, by position on the route).
    bool PlaceMechanic(MapInfo& map, const std::vector<Vec2i>& r, Mechanic mechanic,
                       std::vector<bool>& used) {
        const int n = static_cast<int>(r.size());  // r[0] exit, r[n-1] car
        // Reads both neighbours, so i must lie between 1 and n - 2.
        auto shapeAt = [&](int i) {
            return ShapeBetween(r[static_cast<size_t>(i)], r[static_cast<size_t>(i - 1)],
                                r[static_cast<size_t>(i + 1)]);
        };
        // Claims the positions from..to, both included. The first pass only checks, so a refused
        // range leaves no marks behind.
        auto take = [&](int from, int to) {
            for (int i = from; i <= to; ++i)
                if (used[static_cast<size_t>(i)]) return false;
            for (int i = from; i <= to; ++i)
                used[static_cast<size_t>(i)] = true;
            return true;
        };
        switch (mechanic) {
            case Mechanic::Railing: {
                if (n < 6) return false;
                // The button lies at 3 to n - 2, between the railing and the car. Coming from the
                // far end, the car therefore meets the button before the railing at r[1]. With n =
                // 7 the choice is 3, 4 or 5.
                const int button = 3 + _dice.Below(n - 4);
                if (!take(1, 1) || !take(button, button)) return false;
                map.TracksInMap.push_back(
                    Piece(r[1], shapeAt(1), TrackFunctionType::Railing, TrackColor::Color_1));
                map.TracksInMap.push_back(Piece(r[static_cast<size_t>(button)], shapeAt(button),
                                                TrackFunctionType::Button, TrackColor::Color_1));
                return true;
            }
            case Mechanic::Tunnel: {
                if (n < 7) return false;
                // At least two route cells lie between the tunnels. With n = 11 and a = 2, b is
                // drawn from 5 to 8; b = 5 turns positions 3 and 4 into stones.
                const int a = 2 + _dice.Below(n - 6);  // the tunnel nearer the exit
                const int b = a + 3 + _dice.Below(std::max(1, n - 2 - (a + 3)));
                if (b >= n - 1 || !take(a, b)) return false;
                // Both directions are those of the car's travel: in is its step onto b, out its
                // step away from a. The entrance opens against the travel, towards the car, and
                // the other tunnel opens along it. If the route bends at either tunnel the result
                // is false, and the pieces added by then are dropped with the map.
                const Direction in = Towards(r[static_cast<size_t>(b + 1)], r[static_cast<size_t>(b)]);
                const Direction out = Towards(r[static_cast<size_t>(a)], r[static_cast<size_t>(a - 1)]);
                map.TracksInMap.push_back(Piece(r[static_cast<size_t>(b)], StraightAlong(in),
                                                TrackFunctionType::Tunnel, TrackColor::Color_1,
                                                routing::Opposite(in)));
                map.TracksInMap.push_back(Piece(r[static_cast<size_t>(a)], StraightAlong(out),
                                                TrackFunctionType::Tunnel, TrackColor::Color_1, out));
                // The route between them becomes a wall of stones.
                for (int i = a + 1; i < b; ++i)
                    map.ObstaclesInMap.push_back({r[static_cast<size_t>(i)], ObstacleType::Stone});
                // Straight pieces only: the tunnels sit where the route runs straight.
                return Towards(r[static_cast<size_t>(b + 1)], r[static_cast<size_t>(b)]) ==
                           Towards(r[static_cast<size_t>(b)], r[static_cast<size_t>(b - 1)]) &&
                       Towards(r[static_cast<size_t>(a + 1)], r[static_cast<size_t>(a)]) == out;
            }
            case Mechanic::Colour: {
                if (n < 6) return false;
                // The junction sits one or two cells from the exit, and the button at least two
                // cells further out, so the car runs over the button first.
                const int k = 1 + _dice.Below(2);
                const int button = k + 2 + _dice.Below(std::max(1, n - k - 3));
                if (button >= n - 1 || !take(k, k) || !take(button, button)) return false;
                const Direction entry = Towards(r[static_cast<size_t>(k)], r[static_cast<size_t>(k + 1)]);
                const Direction exit = Towards(r[static_cast<size_t>(k)], r[static_cast<size_t>(k - 1)]);
                // Takes the first type that has both sides but does not lead the car from entry to
                // exit as it lies, and does so once switched. Without the second test the car
                // could pass without the button; without the third, switching would not open the
                // way.
                for (int value = 6; value < 14; ++value) {
                    const auto type = static_cast<TrackType>(value);
                    if (!routing::HasExit(type, entry) || !routing::HasExit(type, exit)) continue;
                    if (routing::ExitFor(type, entry) == exit) continue;
                    if (routing::ExitFor(routing::SwitchedType(type), entry) != exit) continue;
                    // Junction and button share Color_2, while a railing and its button use
                    // Color_1, so the two pairs stay apart on a mixed board.
                    map.TracksInMap.push_back(Piece(r[static_cast<size_t>(k)], type,
                                                    TrackFunctionType::ChangeTrack, TrackColor::Color_2));
                    map.TracksInMap.push_back(Piece(r[static_cast<size_t>(button)], shapeAt(button),
                                                    TrackFunctionType::Button, TrackColor::Color_2));
                    return true;
                }
                return false;
            }
            default:
                return true;
        }
    }

    const GenerateOptions& _options;
    Dice& _dice;
    Vec2i _size{5, 5};
    int _length = 5;
    std::set<int> _taken;
    std::set<int> _route;
};

// The pieces the player lays on the intended routes: their cells less those the designer filled.
int IntendedPieces(const MapInfo& map, const std::set<int>& route, int width) {
    // Subtracts one for each piece or stone on the route, which relies on there being at most one
    // to a cell. A turns route of 7 cells has fixed pieces at the exit and under the car, so 5 are
    // left for the player and the first budget is 7.
    int count = static_cast<int>(route.size());
    for (const TracksInMap& t : map.TracksInMap)
        if (route.count(t.Position.y * width + t.Position.x) != 0) --count;
    for (const ObstaclesInMap& o : map.ObstaclesInMap)
        if (route.count(o.Position.y * width + o.Position.x) != 0) --count;
    return count;
}

// Two pieces above the minimum leave room for a second, different winning layout.
constexpr std::int32_t kBudgetSlack = 2;

}  // namespace

// The order decides which reason is reported when several apply. An unsolved level leaves at once,
// so the later rules can rely on a real minimum.
std::string RejectionOf(const MapInfo& map, const Evaluation& evaluation, const GenerateOptions& options) {
    const SolveResult& result = evaluation.result;
    if (!result.solved) return "no solution";
    if (result.minimum < 3 && !options.firstLevel) return "minimum below 3";
    if (options.mechanic == Mechanic::Props && result.props == 0) return "a win without props";
    // A tie counts as a bypass: with a minimum of 6, a win without the mechanic in 6 pieces
    // rejects the level.
    if (evaluation.without && evaluation.without->solved && evaluation.without->minimum <= result.minimum)
        return std::string("a win at the minimum without the mechanic (") + MechanicName(options.mechanic) +
               ")";
    if (options.mechanic == Mechanic::Mixed && options.mix.size() < 2)
        return "fewer than two mechanics mixed";
    for (const auto& [mechanic, without] : evaluation.withoutEach)
        if (without.solved && without.minimum <= result.minimum)
            return std::string("a win at the minimum without the mechanic (") + MechanicName(mechanic) + ")";
    // This runs the opposite way to the rule for the other mechanics: here the level must be
    // winnable without taps at the same minimum, so no tapless win at all is a rejection too.
    if (evaluation.tapless && (!evaluation.tapless->solved || evaluation.tapless->minimum > result.minimum))
        return "a tap wins with fewer pieces, before taps are taught";
    if (options.difficulty >= 3 && result.winning > 3) return "more than 3 winning layouts at the minimum";
    const ScoreBand band = BandOf(options.difficulty);
    // The lower end belongs to the band and the upper end does not: at difficulty 1 a score of 2.0
    // passes and 16.0 is rejected.
    if (evaluation.score < band.low || evaluation.score >= band.high) {
        char text[96];
        std::snprintf(text, sizeof text, "score %.1f outside the band [%.0f, %.0f) of difficulty %d",
                      evaluation.score, band.low, band.high, options.difficulty);
        return text;
    }
    (void)map;
    // An empty string is the only sign of a pass, so every rule has to return some text.
    return {};
}

// The first solve sets the minimum that the runs after it are compared with, so those runs are
// made only when it succeeds. Which of them are made depends on options.mechanic, and the optional
// fields stay empty for the others.
Evaluation Evaluate(const MapInfo& map, std::int32_t budget, const GenerateOptions& options) {
    // One scratch file per process: several runs may share a folder.
    const std::string file =
        platform::fs::Join(options.workDir, ".candidate-map-" + std::to_string(::getpid()) + ".json");
    // Has to be written before the first Solve, since the problem refers to the file by name. Each
    // call overwrites the same file and removes it at the end, so calls within one process must
    // not overlap.
    platform::fs::WriteText(file, MapJson(map));
    SolveProblem problem;
    problem.map = map;
    problem.mapFile = file;
    problem.assetsDir = options.assetsDir;
    problem.budget = budget;
    // Only filled in for the search; Generate works out the real thresholds later with
    // ThresholdsFromSolve.
    problem.starRating = {budget, budget, budget};
    // Only a props level is searched beyond its budget.
    problem.props = options.mechanic == Mechanic::Props ? kPropAllowance : 0;
    Evaluation evaluation;
    evaluation.result = Solve(problem);
    // Keeps the full budget, unlike the runs below, so that a tapless win needing more pieces than
    // the minimum can still be found and compared.
    if (options.mechanic == Mechanic::Order && evaluation.result.solved) {
        // The order of cars is taught before taps: a tap must not win with fewer pieces.
        SolveProblem tapless = problem;
        tapless.forbid.tap = true;
        tapless.findNextWinning = false;
        evaluation.tapless = Solve(tapless);
    }
    SolveForbid forbid;
    if (ForbidFor(options.mechanic, forbid) && evaluation.result.solved) {
        // Changes problem itself. That is possible because the tapless run worked on a copy and a
        // mixed level, which copies problem below, never enters this branch.
        problem.forbid = forbid;
        problem.budget = evaluation.result.minimum;  // only a win at the minimum matters
        problem.findNextWinning = false;
        evaluation.without = Solve(problem);
    }
    if (options.mechanic == Mechanic::Mixed && evaluation.result.solved) {
        for (Mechanic m : options.mix) {
            SolveProblem without = problem;
            // Starts from a clean set of bans so that each run lacks exactly one mechanic.
            without.forbid = SolveForbid{};
            ForbidFor(m, without.forbid);
            without.budget = evaluation.result.minimum;
            without.findNextWinning = false;
            evaluation.withoutEach.emplace_back(m, Solve(without));
        }
    }
    evaluation.score = DifficultyScore(map, evaluation.result);
    std::filesystem::remove(file);
    return evaluation;
}

std::int32_t PropsNeeded(int difficulty) {
    return difficulty >= 5 ? 2 : 1;
}

Generated Generate(const GenerateOptions& given) {
    Generated out;
    // Stays as it is until some board has been laid out and judged. A later attempt that yields no
    // board keeps the rejection from before it.
    std::string last = "no board could be laid out";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ++out.attempts;
        // The attempt number gives each try its own stream, and the unsigned arithmetic may wrap
        // without harm. The mix and firstLevel do not enter the seed.
        Dice dice(given.seed * 1000003ULL + static_cast<std::uint64_t>(attempt) * 7919ULL +
                  static_cast<std::uint64_t>(given.mechanic) * 131ULL +
                  static_cast<std::uint64_t>(given.difficulty));
        GenerateOptions options = given;
        if (options.mechanic == Mechanic::Mixed && options.mix.empty()) {
            // Two of the mechanics a board can carry, drawn from the seed.
            static constexpr Mechanic kMixable[] = {Mechanic::Tap, Mechanic::Railing, Mechanic::Tunnel,
                                                    Mechanic::Colour};
            // b is 1 to 3 places after a, wrapping round, so the two always differ: a = 2 and a
            // draw of 1 give b = 0, which is tap and tunnel. Sorting them makes a pair come out in
            // the same order however it was drawn.
            const int a = dice.Below(4);
            const int b = (a + 1 + dice.Below(3)) % 4;
            options.mix = {kMixable[std::min(a, b)], kMixable[std::max(a, b)]};
        }
        // A props level is laid out and fitted with stones as a route of turns; its budget then falls
        // short of the minimum.
        const bool props = options.mechanic == Mechanic::Props;
        // The Builder holds a reference to this copy, so it has to live as long as the builder
        // does.
        GenerateOptions routeOptions = options;
        if (props) routeOptions.mechanic = Mechanic::Turns;
        Builder builder(routeOptions, dice);
        std::optional<MapInfo> built = builder.Build();
        if (!built) continue;
        MapInfo map = *built;
        // Counted before the extra stones go on; those are placed off the route and would not
        // change it.
        const int intended = IntendedPieces(map, builder.RouteCells(), map.MapX);
        const std::int32_t budget = intended + kBudgetSlack;

        // Stones on the cells of cheaper or bypassing solutions, then off again where not needed.
        auto troubled = [&](const Evaluation& e) -> const SolveResult* {
            // Names the solution that the next stone should spoil, or null when there is none. The
            // pointer refers into e, so it is valid only until that evaluation is replaced.
            if (!e.result.solved) return nullptr;
            if (e.without && e.without->solved && e.without->minimum <= e.result.minimum) return &*e.without;
            // Here the win that uses taps is the cheaper one, so it is the main result that has to
            // be blocked, not the tapless one.
            if (e.tapless && e.tapless->solved && e.tapless->minimum > e.result.minimum) return &e.result;
            for (const auto& [mechanic, without] : e.withoutEach)
                if (without.solved && without.minimum <= e.result.minimum) return &without;
            return nullptr;
        };
        auto offRoute = [&](const SolveResult& r) -> std::optional<Vec2i> {
            std::vector<Vec2i> cells;
            // Only cells off the intended routes qualify, as a stone on a route would block the
            // solution the level is built around.
            for (const SolvePiece& piece : r.solution.laid)
                if (builder.RouteCells().count(builder.Key(piece.cell)) == 0) cells.push_back(piece.cell);
            if (cells.empty()) return std::nullopt;
            return cells[static_cast<size_t>(dice.Below(static_cast<int>(cells.size())))];
        };
        std::vector<Vec2i> added;
        Evaluation evaluation = Evaluate(map, budget, routeOptions);
        // One stone for each pass, then a new solve, because the solver may answer with a
        // different shortcut. A bypass of the mechanic is dealt with before a win that is merely
        // cheaper, say 6 pieces where 8 were intended.
        while (static_cast<int>(added.size()) < kMaxStones) {
            const SolveResult* bypass = troubled(evaluation);
            const SolveResult* cheaper = evaluation.result.solved && evaluation.result.minimum < intended
                                             ? &evaluation.result
                                             : nullptr;
            const SolveResult* target = bypass ? bypass : cheaper;
            if (!target) break;
            const std::optional<Vec2i> cell = offRoute(*target);
            // The unwanted solution stays wholly on the routes, so no stone can help; the rules
            // further down decide.
            if (!cell) break;
            map.ObstaclesInMap.push_back({*cell, ObstacleType::Stone});
            added.push_back(*cell);
            evaluation = Evaluate(map, budget, routeOptions);
        }
        // Tries each added stone, the latest first. The test before the decrement ends the loop at
        // 0 and copes with an empty list. Stones that wall off a tunnel are not in added and stay.
        for (size_t i = added.size(); i-- > 0;) {
            MapInfo trial = map;
            const auto it = std::find_if(trial.ObstaclesInMap.begin(), trial.ObstaclesInMap.end(),
                                         [&](const ObstaclesInMap& s) { return s.Position == added[i]; });
            if (it == trial.ObstaclesInMap.end()) continue;
            trial.ObstaclesInMap.erase(it);
            const Evaluation e = Evaluate(trial, budget, routeOptions);
            // The stone goes for good only if the minimum stays the same and no bypass comes back.
            if (e.result.solved && evaluation.result.solved &&
                e.result.minimum == evaluation.result.minimum && troubled(e) == nullptr) {
                map = trial;
                evaluation = e;
            }
        }
        // Other levels are judged here and again under their final budget. A props level has so
        // far been searched as a turns level, without props, so it only has to be solvable at this
        // point.
        if (!props) {
            last = RejectionOf(map, evaluation, options);
            if (!last.empty()) continue;
        } else if (!evaluation.result.solved) {
            last = "no solution";
            continue;
        }
        // The budget the player gets: the minimum and the slack, or for a props level the minimum less
        // the props it asks for; the thresholds follow from its solve.
        const std::int32_t rail = props ? evaluation.result.minimum - PropsNeeded(options.difficulty)
                                        : evaluation.result.minimum + kBudgetSlack;
        // Only the subtraction for props can get here: a minimum of 2 at difficulty 5 leaves 0
        // pieces.
        if (rail < 1) {
            last = "minimum below 3";
            continue;
        }
        // Uses options and not routeOptions, so a props level is now searched with props. This
        // must be the last solve, since the thresholds, score and tutorial are taken from it.
        evaluation = Evaluate(map, rail, options);
        last = RejectionOf(map, evaluation, options);
        if (!last.empty()) continue;

        out.ok = true;
        out.mix = options.mix;
        out.map = map;
        out.evaluation = evaluation;
        out.row.Id = 0;
        out.row.RailNum = rail;
        out.row.StarRating = ThresholdsFromSolve(rail, evaluation.result);
        bool deleting = false;
        bool usingProps = false;
        // Replays the actions in order, since the meaning of a tap or drag depends on the last
        // Mode action before it.
        for (const PlayerAction& action : evaluation.result.solution.actions) {
            if (action.kind == PlayerAction::Kind::Mode) {
                deleting = action.mode == OperatingStatus::Delete;
                usingProps = action.mode == OperatingStatus::UsingProp;
            }
            // A props level shows the drag laid from the prop supply, without the cell it starts from:
            // that one is the budget's last piece, laid by the ordinary drag that follows the tutorial.
            if (action.kind == PlayerAction::Kind::Drag && out.tutorialSlide.empty() &&
                (usingProps || !props)) {
                // The cells (2,1), (2,2) and (2,3) become "2,1|2,2|2,3", or "2,2|2,3" on a props
                // level. A props drag of a single cell adds nothing, so the next one is used
                // instead.
                for (size_t i = props ? 1 : 0; i < action.cells.size(); ++i) {
                    const Vec2i c = action.cells[i];
                    out.tutorialSlide += (out.tutorialSlide.empty() ? "" : "|") + std::to_string(c.x) + "," +
                                         std::to_string(c.y);
                }
            }
            // A tap in Delete mode removes a piece, so it must not be shown as a junction to tap.
            if (action.kind == PlayerAction::Kind::Tap && !deleting && out.tutorialTap.empty())
                out.tutorialTap =
                    std::to_string(action.cells.front().x) + "," + std::to_string(action.cells.front().y);
        }
        return out;
    }
    // ok is still false here, and error holds the reason given by the last board that was judged.
    out.error = last;
    return out;
}

std::string MapJson(const MapInfo& map) {
    using nlohmann::ordered_json;
    auto cell = [](Vec2i c) { return ordered_json{{"x", c.x}, {"y", c.y}}; };
    // The ordered type keeps the keys in the order they are added here. Enums are written as their
    // numbers, so renumbering one changes the meaning of map files already written.
    ordered_json out;
    out["MapX"] = map.MapX;
    out["MapY"] = map.MapY;
    out["ExitX"] = map.ExitX;
    out["ExitY"] = map.ExitY;
    // Set as an array up front, like the two lists below, so that an empty list is written as []
    // and its key is not left out.
    out["TrainsInMap"] = ordered_json::array();
    for (const TrainsInMap& t : map.TrainsInMap)
        out["TrainsInMap"].push_back({{"Position", cell(t.Position)},
                                      {"Direction", static_cast<int>(t.Direction)},
                                      {"Index", t.Index}});
    out["ObstaclesInMap"] = ordered_json::array();
    for (const ObstaclesInMap& o : map.ObstaclesInMap)
        out["ObstaclesInMap"].push_back(
            {{"Position", cell(o.Position)}, {"ObstacleType", static_cast<int>(o.ObstacleType)}});
    out["TracksInMap"] = ordered_json::array();
    for (const TracksInMap& t : map.TracksInMap)
        out["TracksInMap"].push_back({{"Position", cell(t.Position)},
                                      {"TrackType", static_cast<int>(t.TrackType)},
                                      {"FunctionType", static_cast<int>(t.FunctionType)},
                                      {"TunnelDirection", static_cast<int>(t.TunnelDirection)},
                                      {"TrackColor", static_cast<int>(t.TrackColor)},
                                      {"IsRailingOpen", t.IsRailingOpen}});
    return out.dump(2) + "\n";
}

}  // namespace quillo::tools
