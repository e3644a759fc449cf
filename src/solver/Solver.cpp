/*
 * Finds the fewest ordinary pieces that win a level by searching for layouts and playing them in
 * the game. For each piece count from a lower bound up, Search routes the cars in order, each
 * until it meets a route that already leads out, and collects the distinct layouts of exactly that
 * count. These become drags and taps, a ReplayJob plays them, and the outcome is recorded as a
 * win, a loss or a board that was not reproduced. The recursive methods share one mutable board,
 * so each must undo its changes before it returns. Solve runs the search in one go, SolveJob one
 * slice per Step, and SolutionScript writes a layout as a replay script.
 */
#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "gameplay/core/Routing.h"
#include "gameplay/core/TrackColor.h"
#include "gameplay/core/TrackFunctionType.h"
#include "gameplay/input/ReplayScript.h"
#include "platform/Clock.h"
#include "solver/ReplayRun.h"

namespace quillo::tools {

namespace {

using routing::ExitList;

// Frames of a candidate's run played in one slice of the search: a few milliseconds of work.
constexpr int kVerifyFrames = 240;

// What a cell of the map holds before the player touches it.
struct MapCell {
    enum class Kind { Empty, Stone, Piece } kind = Kind::Empty;
    TrackType type = TrackType::HorizontalTrack;
    TrackFunctionType function = TrackFunctionType::Normal;
    TrackColor color = TrackColor::Color_1;
    Direction mouth = Direction::None;
    bool fixed = false;
    // A car stands here, so the piece is kept off the deletable list: RouteCar gives up on a car
    // with no map piece under it.
    bool underCar = false;
};

// A piece the search lays: its exits, the route it carries (in, out) and the car that laid it.
struct Laid {
    ExitList exits;
    TrackType type = TrackType::HorizontalTrack;
    // Both are sides of the cell: a car heading Right enters by Left, so on a straight piece `in`
    // is Left and `out` is Right.
    Direction in = Direction::None;
    Direction out = Direction::None;
    int owner = -1;
    bool branched = false;  // a later car joined it: it became a junction
};

struct Car {
    Vec2i cell{0, 0};
    Direction direction = Direction::None;
};

// One car's route as drags: runs of neighbouring cells, a new run after each tunnel jump.
using Runs = std::vector<std::vector<Vec2i>>;

struct Candidate {
    // Net count, laid pieces minus deleted map pieces. Kept map pieces appear in `laid` but are
    // not counted here.
    std::int32_t pieces = 0;
    std::vector<SolvePiece> laid;  // the intended ordinary pieces (laid and kept map pieces)
    std::vector<Vec2i> deleted;    // map pieces deleted
    std::vector<Vec2i> taps;       // junctions switched by a tap
    std::vector<Runs> routes;      // per car that needed a route
};

// Gives 0 to 3 so that a cell and a side pack into one key. Whatever is not Left, Right or Up gets
// 3, Direction::None included.
int SideIndex(Direction d) {
    switch (d) {
        case Direction::Left:
            return 0;
        case Direction::Right:
            return 1;
        case Direction::Up:
            return 2;
        default:
            return 3;
    }
}

// A state is a cell plus the heading a car leaves it by. `_tree` holds the states known to lead
// off the board through the exit: a car is routed once it reaches one, and its own states then
// join the tree for the cars after it. The problem is held by reference and must outlive the
// search.
class Search {
public:
    explicit Search(const SolveProblem& problem) : _problem(problem) {
        const MapInfo& map = problem.map;
        _size = {map.MapX, map.MapY};
        _cells.assign(static_cast<size_t>(_size.x * _size.y), MapCell{});
        for (const ObstaclesInMap& stone : map.ObstaclesInMap)
            if (OnBoard(stone.Position)) At(stone.Position) = MapCell{MapCell::Kind::Stone};
        for (const TracksInMap& track : map.TracksInMap) {
            if (!OnBoard(track.Position)) continue;
            MapCell& cell = At(track.Position);
            // The map's colour field also says whether the player may change the piece: NotFixed
            // leaves it open to taps and deletion, another colour makes it fixed. The whole cell
            // is overwritten, so a track replaces a stone or an earlier track at the same
            // position.
            cell = MapCell{MapCell::Kind::Piece,
                           track.TrackType,
                           track.FunctionType,
                           track.TrackColor,
                           track.TunnelDirection,
                           track.TrackColor != TrackColor::NotFixed,
                           false};
        }
        std::vector<TrainsInMap> trains = map.TrainsInMap;
        // Cars are routed in Index order and the drags follow that order too; equal indices keep
        // the map's order.
        std::stable_sort(trains.begin(), trains.end(),
                         [](const TrainsInMap& a, const TrainsInMap& b) { return a.Index < b.Index; });
        // Must come after the tracks are placed, since placing a track overwrites the cell and
        // would clear underCar.
        for (const TrainsInMap& train : trains) {
            _cars.push_back({train.Position, train.Direction});
            if (OnBoard(train.Position)) At(train.Position).underCar = true;
        }
        _exit = {map.ExitX, map.ExitY};
        _laid.assign(_cells.size(), std::nullopt);
        _setting.assign(_cells.size(), std::nullopt);
        _deleted.assign(_cells.size(), false);
        _visiting.assign(_cells.size() * 4, false);
        for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
            const MapCell& cell = _cells[static_cast<size_t>(i)];
            const Vec2i at{i % _size.x, i / _size.x};
            if (cell.kind == MapCell::Kind::Piece && !cell.fixed && !cell.underCar && at != _exit)
                _deletable.push_back(at);
        }
    }

    // One slice of the search: the set-up, the routes of one piece count, or one layout played by the
    // game. True once the search is over and result() holds its answer.
    bool Step() {
        platform::RealClock wall;
        switch (_phase) {
            case Phase::Start:
                StartSearch();
                break;
            case Phase::Enumerate:
                _limit = _k;
                // `_found` holds the current count only, while `_seen` is kept from one count to
                // the next.
                _found.clear();
                EnumerateDeletions(0, 0);
                _result.nodes = _nodes;
                _next = 0;
                _phase = Phase::Verify;
                break;
            case Phase::Verify:
                // The count after the minimum is played as well, for its losing layouts: with a
                // minimum of 5, count 6 still runs if the budget allows it. With findNextWinning
                // the search goes on until a higher count wins or the budget is spent. `++_k` is
                // evaluated only when the first test fails, and it is what moves the search to the
                // next count.
                if (_next < _found.size()) {
                    VerifySlice();
                } else if ((_minimum && _k >= *_minimum + 1 &&
                            (_result.nextWinning || !_problem.findNextWinning)) ||
                           ++_k > _problem.budget) {
                    FinishSearch();
                } else {
                    _phase = Phase::Enumerate;
                }
                break;
            case Phase::Done:
                return true;
        }
        _result.seconds += wall.RealtimeSinceStartup();
        return _phase == Phase::Done;
    }

    SolveResult Run() {
        while (!Step()) {
        }
        // The result is moved out, so result() has nothing useful to give after Run.
        return std::move(_result);
    }

    const SolveResult& result() const { return _result; }

private:
    // Unbuilt means that the replay gave another board in both drag directions, so the layout
    // counts neither as winning nor as losing.
    struct Verdict {
        enum class Outcome { Won, Lost, Unbuilt } outcome = Outcome::Lost;
        SolveLayout layout;
    };
    enum class Phase { Start, Enumerate, Verify, Done };

    // Seeds the tree with the headings that leave the board from the exit cell; an empty corner
    // gives two on a board at least two cells wide and high. It then picks the first piece count,
    // and a lower bound above the budget ends the search before a layout is tried.
    void StartSearch() {
        if (!OnBoard(_exit)) {
            _result.error = "the exit is off the board";
            _phase = Phase::Done;
            return;
        }
        // The engine stands beyond the exit: a car has arrived once it leaves the exit cell off the board.
        for (Direction d : routing::kSides) {
            if (routing::StepOnBoard(_exit, d, _size)) continue;
            const MapCell& cell = At(_exit);
            if (cell.kind == MapCell::Kind::Piece && !routing::HasExit(cell.type, d)) continue;
            _tree.insert(Key(_exit, d));
            _roots.push_back(Key(_exit, d));
        }
        _result.lowerBound = LowerBound();
        // The credit for deletable pieces can take the bound below zero; the counts tried start at
        // 0 at the least.
        _k = std::max<std::int32_t>(_result.lowerBound, 0);
        if (_k > _problem.budget) {
            FinishSearch();
        } else {
            _phase = Phase::Enumerate;
        }
    }

    // Plays the next candidate a slice further: the level loaded and the drags made, or up to
    // kVerifyFrames frames of the run. A candidate the drags did not build is tried again with every
    // drag reversed, as players may draw a route either way.
    void VerifySlice() {
        const Candidate& candidate = _found[_next];
        if (!_replay) {
            _reversed = false;
            StartReplay(candidate);
            return;
        }
        if (!_replay->Step(kVerifyFrames)) return;
        // Copied, because the job that owns the result is destroyed on the next line.
        const ReplayResult run = _replay->Result();
        _replay.reset();
        std::optional<Verdict> verdict = Judge(candidate, run);
        if (!verdict && !_reversed) {
            _reversed = true;
            StartReplay(candidate);
            return;
        }
        if (!verdict) {
            verdict = Verdict{Verdict::Outcome::Unbuilt, {}};
            verdict->layout.pieces = candidate.pieces;
            verdict->layout.laid = candidate.laid;
            verdict->layout.deleted = candidate.deleted;
        }
        ++_next;
        Record(candidate, *verdict);
    }

    // Counts are searched in rising order, so the first win fixes the minimum and its layout
    // becomes the solution. Later wins at the same count join `winners`, and the first win above
    // it sets nextWinning.
    void Record(const Candidate& candidate, const Verdict& verdict) {
        ++_result.candidates;
        if (verdict.outcome == Verdict::Outcome::Unbuilt) {
            ++_result.unreproduced;
            return;
        }
        if (verdict.outcome == Verdict::Outcome::Won) {
            if (!_minimum) {
                _minimum = candidate.pieces;
                _result.solution = verdict.layout;
            }
            if (candidate.pieces == *_minimum) {
                ++_result.winning;
                _result.winners.push_back(verdict.layout);
            }
            if (candidate.pieces > *_minimum && !_result.nextWinning) _result.nextWinning = candidate.pieces;
        } else {
            _losing[candidate.pieces].push_back(verdict.layout);
        }
    }

    void FinishSearch() {
        if (_minimum) {
            _result.solved = true;
            _result.minimum = *_minimum;
            // Losses at the minimum and one above it become the traps. For a count without losses,
            // operator[] makes an empty list and nothing is added.
            for (std::int32_t k : {*_minimum, *_minimum + 1})
                for (SolveLayout& trap : _losing[k])
                    _result.traps.push_back(std::move(trap));
        }
        _phase = Phase::Done;
    }

    bool OnBoard(Vec2i c) const { return c.x >= 0 && c.y >= 0 && c.x < _size.x && c.y < _size.y; }
    int IndexOf(Vec2i c) const { return c.y * _size.x + c.x; }
    MapCell& At(Vec2i c) { return _cells[static_cast<size_t>(IndexOf(c))]; }
    const MapCell& At(Vec2i c) const { return _cells[static_cast<size_t>(IndexOf(c))]; }
    // Packs a state into one int: on a board 5 wide, cell (2, 1) heading Up is (1 * 5 + 2) * 4 + 2
    // = 30. RouteCar gets the cell back from key / 4 = 7, with x = 7 % 5 = 2 and y = 7 / 5 = 1.
    int Key(Vec2i c, Direction d) const { return IndexOf(c) * 4 + SideIndex(d); }

    bool IsMapPiece(Vec2i c) const {
        return At(c).kind == MapCell::Kind::Piece && !_deleted[static_cast<size_t>(IndexOf(c))];
    }
    // A deleted map piece keeps its kind in `_cells`, so `_deleted` has to be asked too before its
    // cell counts as free to lay on.
    bool IsEmpty(Vec2i c) const {
        const MapCell& cell = At(c);
        return !_laid[static_cast<size_t>(IndexOf(c))] &&
               (cell.kind == MapCell::Kind::Empty ||
                (cell.kind == MapCell::Kind::Piece && _deleted[static_cast<size_t>(IndexOf(c))]));
    }
    // A chosen junction setting overrides the map's type for as long as the branch of the search
    // that chose it is open.
    TrackType MapType(Vec2i c) const {
        const auto& setting = _setting[static_cast<size_t>(IndexOf(c))];
        return setting ? *setting : At(c).type;
    }

    bool Forbidden(const MapCell& cell) const {
        const SolveForbid& f = _problem.forbid;
        return (f.button && cell.function == TrackFunctionType::Button) ||
               (f.tunnel && cell.function == TrackFunctionType::Tunnel) ||
               (f.colour && cell.function == TrackFunctionType::ChangeTrack);
    }

    // Takes the first other tunnel of the same colour, in the map's track order, that has not been
    // deleted. `_cells` is checked again because a later track at the same position replaces an
    // earlier one there.
    std::optional<Vec2i> Partner(Vec2i c) const {
        const MapCell& here = At(c);
        for (const TracksInMap& track : _problem.map.TracksInMap) {
            if (track.FunctionType == TrackFunctionType::Tunnel && track.TrackColor == here.color &&
                track.Position != c && OnBoard(track.Position) && IsMapPiece(track.Position) &&
                At(track.Position).function == TrackFunctionType::Tunnel)
                return track.Position;
        }
        return std::nullopt;
    }

    // 0-1 breadth-first distances to the cells in `from`: each empty cell on the way costs one piece,
    // pieces and the targets cost nothing, stones stop; paired tunnels are neighbours.
    std::vector<int> Distances(const std::vector<Vec2i>& from) const {
        constexpr int kFar = 1 << 20;
        std::vector<int> dist(_cells.size(), kFar);
        std::deque<Vec2i> queue;
        for (Vec2i c : from) {
            dist[static_cast<size_t>(IndexOf(c))] = 0;
            queue.push_back(c);
        }
        // A cost of -1 blocks the cell. A deleted map piece still costs 0 here although laying
        // over it takes one, so in that case the distance errs on the low side and does not prune
        // a route that would fit.
        auto cost = [&](Vec2i c) {
            if (At(c).kind == MapCell::Kind::Stone) return -1;
            if (_laid[static_cast<size_t>(IndexOf(c))]) return 0;
            if (At(c).kind == MapCell::Kind::Piece) return Forbidden(At(c)) ? -1 : 0;
            return 1;
        };
        while (!queue.empty()) {
            const Vec2i c = queue.front();
            queue.pop_front();
            const int here = dist[static_cast<size_t>(IndexOf(c))];
            // The distance of a cell counts its own cost: relax towards the neighbours.
            std::vector<Vec2i> next;
            for (Direction d : routing::kSides)
                if (auto n = routing::StepOnBoard(c, d, _size)) next.push_back(*n);
            if (At(c).kind == MapCell::Kind::Piece && At(c).function == TrackFunctionType::Tunnel &&
                !_problem.forbid.tunnel)
                if (auto p = Partner(c)) next.push_back(*p);
            for (Vec2i n : next) {
                const int step = cost(n);
                if (step < 0) continue;
                const int total = here + step;
                int& known = dist[static_cast<size_t>(IndexOf(n))];
                if (total < known) {
                    known = total;
                    // Free steps go to the front and paid ones to the back, which keeps the queue
                    // in order of distance.
                    if (step == 0)
                        queue.push_front(n);
                    else
                        queue.push_back(n);
                }
            }
        }
        return dist;
    }

    // Takes the largest distance over the cars and not the sum, because cars can share pieces.
    // Each deletable piece may give one back, so a distance of 7 with 2 deletable pieces gives 5.
    // A car away from the exit that faces off the board makes it budget + 1, and StartSearch then
    // ends at once.
    std::int32_t LowerBound() const {
        const std::vector<int> dist = Distances({_exit});
        int bound = 0;
        for (const Car& car : _cars) {
            const Vec2i front = car.cell + routing::Step(car.direction);
            if (car.cell == _exit) continue;
            if (!OnBoard(front)) return _problem.budget + 1;
            bound = std::max(bound, dist[static_cast<size_t>(IndexOf(front))]);
        }
        // Unreachable: one above the budget says so without a huge number.
        if (bound > _problem.budget) return _problem.budget + 1;
        return bound - static_cast<int>(_deletable.size());
    }

    // Goes through the subsets of the deletable pieces, keeping each piece before deleting it, so
    // 3 pieces mean 8 rounds of routing. Under forbid.remove only the empty subset is reached.
    void EnumerateDeletions(size_t index, std::int32_t deletedCount) {
        if (index == _deletable.size()) {
            // Deleted pieces are credited before routing starts: with 2 deleted, `_used` begins at
            // -2 and a limit of 4 leaves room to lay 6.
            _used = -deletedCount;
            RouteCar(0);
            return;
        }
        EnumerateDeletions(index + 1, deletedCount);
        if (_problem.forbid.remove) return;
        const auto at = static_cast<size_t>(IndexOf(_deletable[index]));
        _deleted[at] = true;
        EnumerateDeletions(index + 1, deletedCount + 1);
        _deleted[at] = false;
    }

    // Routes this car and, through Finish, the ones after it; Record is reached once per complete
    // set of routes. A car already on a tree state adds an empty route, so `_routes` keeps one
    // entry per car.
    void RouteCar(size_t car) {
        if (car == _cars.size()) {
            Record();
            return;
        }
        const Car& c = _cars[car];
        if (!OnBoard(c.cell) || !IsMapPiece(c.cell)) return;
        if (_tree.count(Key(c.cell, c.direction)) != 0) {
            _routes.emplace_back();
            RouteCar(car + 1);
            _routes.pop_back();
            return;
        }
        std::vector<Vec2i> targets;
        for (int key : _tree)
            targets.push_back({(key / 4) % _size.x, (key / 4) / _size.x});
        // The tree has grown since the previous car was routed, so the distances are computed anew
        // for this one, and the previous car's are put back afterwards for its remaining branches.
        const std::vector<int> saved = std::move(_toTree);
        _toTree = Distances(targets);
        _routes.push_back({{c.cell}});
        _path.clear();
        _path.push_back(Key(c.cell, c.direction));
        _visiting[static_cast<size_t>(Key(c.cell, c.direction))] = true;
        _car = static_cast<int>(car);
        Walk(c.cell, c.direction);
        _visiting[static_cast<size_t>(Key(c.cell, c.direction))] = false;
        _routes.pop_back();
        _toTree = saved;
        _car = static_cast<int>(car);
    }

    // The car has finished its route: its states join the tree and the next car is routed.
    void Finish() {
        // RouteCar clears `_path` and sets `_car` for the next car, so both are copied here and
        // put back before this car tries its other routes.
        const std::vector<int> path = _path;
        const int car = _car;
        // Only the states inserted by this call are erased again, which leaves the tree as it was
        // when the search backs up.
        std::vector<int> added;
        for (int key : path)
            if (_tree.insert(key).second) added.push_back(key);
        RouteCar(static_cast<size_t>(car) + 1);
        for (int key : added)
            _tree.erase(key);
        _car = car;
        _path = path;
    }

    // The car has moved into cell n heading d.
    void Arrive(Vec2i n, Direction d) {
        const int key = Key(n, d);
        // Tested before `_visiting`: the states of earlier cars' open paths are still flagged
        // there, but they are in the tree by now and mean arrival, not a loop.
        if (_tree.count(key) != 0) {
            Finish();
            return;
        }
        if (_visiting[static_cast<size_t>(key)]) return;  // a loop
        _visiting[static_cast<size_t>(key)] = true;
        _path.push_back(key);
        Walk(n, d);
        _path.pop_back();
        _visiting[static_cast<size_t>(key)] = false;
    }

    void Step(Vec2i n) { _routes.back().back().push_back(n); }
    void Unstep() { _routes.back().back().pop_back(); }

    // Moves the car out of cell c by heading d, tries each way the next cell allows, and undoes
    // one before trying the next. Nothing is returned: a complete set of routes shows only as a
    // candidate collected by Record.
    void Walk(Vec2i c, Direction d) {
        ++_nodes;
        const auto here = static_cast<size_t>(IndexOf(c));
        // Into a tunnel's hole: out of its partner, towards the partner's mouth.
        if (!_laid[here] && IsMapPiece(c) && At(c).function == TrackFunctionType::Tunnel &&
            At(c).mouth == routing::Opposite(d)) {
            const std::optional<Vec2i> partner = Partner(c);
            if (!partner) return;
            const MapCell& q = At(*partner);
            // The car enters the partner by the side opposite its mouth and leaves by the exit
            // that side leads to: for a horizontal partner with its mouth at Right, in by Left and
            // out heading Right.
            const Direction out = routing::ExitFor(q.type, routing::Opposite(q.mouth));
            // The jump starts a new run at the partner. If the route ends there, the run has one
            // cell and Actions makes no drag of it.
            _routes.back().push_back({*partner});
            Arrive(*partner, out);
            _routes.back().pop_back();
            return;
        }
        const std::optional<Vec2i> next = routing::StepOnBoard(c, d, _size);
        if (!next) return;
        const Vec2i n = *next;
        const auto at = static_cast<size_t>(IndexOf(n));
        const Direction entry = routing::Opposite(d);
        // Drops the branch once the pieces used and the fewest still needed exceed the count: 3
        // used and 4 to go make 7, too many for a limit of 6. `_toTree[at]` already includes the
        // cost of n itself.
        if (_used + _toTree[at] > _limit) return;
        const MapCell& cell = At(n);
        if (cell.kind == MapCell::Kind::Stone) return;

        if (std::optional<Laid>& laid = _laid[at]) {
            if (laid->owner == _car) return;  // its own route again: a loop or a crossing
            if (laid->exits.Contains(entry)) {
                // Entering by a side the piece already has changes nothing on the board, so it
                // works only if the piece sends the car on to a tree state.
                if (_tree.count(Key(n, routing::ExitFor(laid->type, entry))) == 0) return;  // head-on
                Step(n);
                Finish();
                Unstep();
                return;
            }
            if (laid->exits.size() >= 3) return;  // it would need four exits
            // Joining a laid piece from a new side: a junction whose common side leads on.
            ExitList exits = laid->exits;
            exits.Add(entry);
            const TrackType first = routing::ShapeOf(std::span<const Direction>(exits.begin(), exits.end()));
            // Both the joining car and the owner must leave by the owner's `out`, whose state is
            // in the tree. The switched setting costs a tap, so it is tried second, and only where
            // taps are allowed.
            for (TrackType type : {first, routing::SwitchedType(first)}) {
                if (type != first && _problem.forbid.tap) continue;
                if (routing::ExitFor(type, entry) != laid->out ||
                    routing::ExitFor(type, laid->in) != laid->out)
                    continue;
                // Later cars must meet the junction while Finish routes them; this copy brings the
                // two-exit piece back afterwards.
                const Laid before = *laid;
                laid->exits = exits;
                laid->type = type;
                laid->branched = true;
                Step(n);
                Finish();
                Unstep();
                *_laid[at] = before;
                break;
            }
            return;
        }

        if (IsMapPiece(n)) {
            if (!routing::HasExit(MapType(n), entry) || Forbidden(cell)) return;
            Step(n);
            if (cell.function == TrackFunctionType::Tunnel) {
                // The heading into a tunnel is worked out from the piece the car comes from as
                // well, which is passed only if that is a map piece still in place.
                std::optional<routing::RoutedPiece> from;
                if (IsMapPiece(c) && !_laid[here])
                    from = routing::RoutedPiece{At(c).type, At(c).function == TrackFunctionType::Tunnel,
                                                At(c).mouth};
                const routing::RoutedPiece onto{cell.type, true, cell.mouth};
                Arrive(n, routing::HeadingOnEntering(from, onto, d));
            } else if (routing::IsJunction(cell.type) &&
                       (cell.function == TrackFunctionType::ChangeTrack ||
                        (!cell.fixed && !_setting[at] && !_problem.forbid.tap))) {
                // Either setting: a colour signal may switch it during the run, or the player taps it.
                const Direction a = routing::ExitFor(cell.type, entry);
                const Direction b = routing::ExitFor(routing::SwitchedType(cell.type), entry);
                const bool tappable = !cell.fixed;
                // Pins the setting while this route is followed, so a later car finds the junction
                // of an ordinary piece already set and takes it as it is. A fixed ChangeTrack
                // junction is not pinned and offers each car both ways.
                if (tappable) _setting[at] = cell.type;
                Arrive(n, a);
                if (b != a) {
                    if (tappable) _setting[at] = routing::SwitchedType(cell.type);
                    Arrive(n, b);
                }
                if (tappable) _setting[at].reset();
            } else {
                Arrive(n, routing::ExitFor(MapType(n), entry));
            }
            Unstep();
            return;
        }

        if (!IsEmpty(n)) return;
        // One piece pays for the cell whichever way it leads on, and three sides are tried: a
        // piece entered by Left may leave by each side but Left.
        ++_used;
        Step(n);
        for (Direction out : routing::kSides) {
            if (out == entry) continue;
            Laid laid;
            laid.exits = ExitList{entry, out};
            laid.type = routing::ShapeOf(std::span<const Direction>(laid.exits.begin(), laid.exits.end()));
            laid.in = entry;
            laid.out = out;
            laid.owner = _car;
            // Set before Arrive, because the rest of this route and the cars after it read
            // `_laid`.
            _laid[at] = laid;
            Arrive(n, out);
            _laid[at].reset();
        }
        Unstep();
        --_used;
    }

    void Record() {
        // A layout with fewer pieces belongs to a lower count, so only an exact match is
        // collected.
        if (_used != _limit) return;
        Candidate candidate;
        candidate.pieces = _used;
        // Different routes can build the same board, so a board is known by its pieces and
        // deletions: a piece of type value 3 at (2, 1) and a deletion at (4, 1) give
        // "2,1:3;|4,1;". The routes found first for a board are the ones played.
        std::string key;
        for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
            const Vec2i at{i % _size.x, i / _size.x};
            const auto& laid = _laid[static_cast<size_t>(i)];
            const MapCell& cell = _cells[static_cast<size_t>(i)];
            if (laid) {
                candidate.laid.push_back({at, laid->type});
                // A tap is needed only where the chosen setting differs from the shape ShapeOf
                // gives for the same exits.
                if (laid->branched && laid->type != routing::ShapeOf(std::span<const Direction>(
                                                        laid->exits.begin(), laid->exits.end())))
                    candidate.taps.push_back(at);
            } else if (cell.kind == MapCell::Kind::Piece && !cell.fixed &&
                       !_deleted[static_cast<size_t>(i)]) {
                const TrackType type = MapType(at);
                candidate.laid.push_back({at, type});
                if (type != cell.type) candidate.taps.push_back(at);
            }
            // Checked apart from the branches above, since a deleted cell may have been laid again
            // and then belongs in both lists.
            if (_deleted[static_cast<size_t>(i)]) candidate.deleted.push_back(at);
        }
        for (const SolvePiece& piece : candidate.laid)
            key += std::to_string(piece.cell.x) + "," + std::to_string(piece.cell.y) + ":" +
                   std::to_string(static_cast<int>(piece.type)) + ";";
        key += "|";
        for (Vec2i d : candidate.deleted)
            key += std::to_string(d.x) + "," + std::to_string(d.y) + ";";
        if (!_seen.insert(key).second) return;
        candidate.routes = _routes;
        _found.push_back(std::move(candidate));
    }

    // The order matters: deletions free their cells before the drags cross them, drags go in car
    // order so that a later one joins pieces already laid, and taps wait until the junctions
    // exist. `reversed` turns each run round but keeps the runs in order.
    std::vector<PlayerAction> Actions(const Candidate& candidate, bool reversed) const {
        std::vector<PlayerAction> actions;
        if (!candidate.deleted.empty()) {
            actions.push_back(PlayerAction::ModeChange(OperatingStatus::Delete));
            for (Vec2i cell : candidate.deleted)
                actions.push_back(PlayerAction::TapAt(cell));
            actions.push_back(PlayerAction::ModeChange(OperatingStatus::Laying));
        }
        for (const Runs& runs : candidate.routes) {
            for (const std::vector<Vec2i>& run : runs) {
                if (run.size() < 2) continue;
                std::vector<Vec2i> cells = run;
                if (reversed) std::reverse(cells.begin(), cells.end());
                actions.push_back(PlayerAction::DragPath(std::move(cells)));
            }
        }
        for (Vec2i cell : candidate.taps)
            actions.push_back(PlayerAction::TapAt(cell));
        actions.push_back(PlayerAction::StartRun());
        return actions;
    }

    void StartReplay(const Candidate& candidate) {
        _script = ReplayScript{};
        _script.source = ReplayScript::Source::Map;
        _script.mapFile = _problem.mapFile;
        _script.mapPath = _problem.mapFile;
        _script.railNum = _problem.budget;
        _script.starRating = _problem.starRating;
        _script.actions = Actions(candidate, _reversed);
        ReplayOptions options;
        options.assetsDir = _problem.assetsDir;
        // A configuration takes precedence over the map file, with its RailNum replaced by the
        // budget. The map in memory is handed over only when neither is given.
        if (_problem.configuration) {
            options.configuration = *_problem.configuration;
            options.configuration->RailNum = _problem.budget;
            options.configurationIsFixed = _problem.configurationIsFixed;
        } else if (_problem.mapFile.empty()) {
            options.map = _problem.map;
        }
        _replay = std::make_unique<ReplayJob>(_script, options);
    }

    // The verdict on a candidate's replay, or none when the run was not played on the board the search
    // meant (other ordinary pieces, a refused action).
    std::optional<Verdict> Judge(const Candidate& candidate, const ReplayResult& run) const {
        if (!run.report) return std::nullopt;
        std::vector<SolvePiece> built;
        // Fixed pieces are left out because the candidate does not list them.
        for (const ReplayPiece& piece : run.report->pieces)
            if (!piece.fixed) built.push_back({piece.cell, piece.trackType});
        std::vector<SolvePiece> meant = candidate.laid;
        auto order = [](const SolvePiece& a, const SolvePiece& b) {
            return a.cell.x != b.cell.x ? a.cell.x < b.cell.x : a.cell.y < b.cell.y;
        };
        // The candidate lists its cells row by row, so both lists are put in order of x, then y,
        // before they are compared.
        std::sort(built.begin(), built.end(), order);
        std::sort(meant.begin(), meant.end(), order);
        if (built != meant || !run.report->refused.empty() || run.report->piecesUsed != candidate.pieces)
            return std::nullopt;
        Verdict verdict;
        verdict.outcome = run.report->won ? Verdict::Outcome::Won : Verdict::Outcome::Lost;
        verdict.layout.pieces = candidate.pieces;
        verdict.layout.laid = candidate.laid;
        verdict.layout.deleted = candidate.deleted;
        // These are the actions as last played, so a layout built only on the second try keeps its
        // reversed drags.
        verdict.layout.actions = _script.actions;
        return verdict;
    }

    const SolveProblem& _problem;
    Vec2i _size{0, 0};
    Vec2i _exit{0, 0};
    std::vector<MapCell> _cells;
    std::vector<Car> _cars;
    std::vector<Vec2i> _deletable;
    std::vector<std::optional<Laid>> _laid;
    std::vector<std::optional<TrackType>> _setting;  // a tapped map junction's chosen setting
    std::vector<bool> _deleted;
    // Indexed by Key: the states on the paths now being followed, used to stop loops.
    std::vector<bool> _visiting;
    std::set<int> _tree;  // (cell, heading) states from which the routes laid so far lead out
    std::vector<int> _roots;
    // Indexed by cell: the estimated pieces from there to the tree, for the car being routed.
    std::vector<int> _toTree;
    std::vector<int> _path;
    // One entry per car reached so far; Step and the tunnel jump in Walk extend the last one.
    std::vector<Runs> _routes;
    int _car = 0;
    // Pieces laid minus map pieces deleted, so it can be negative.
    std::int32_t _used = 0;
    std::int32_t _limit = 0;
    std::int64_t _nodes = 0;
    std::set<std::string> _seen;
    std::vector<Candidate> _found;

    Phase _phase = Phase::Start;
    SolveResult _result;
    std::int32_t _k = 0;    // the piece count being searched
    std::size_t _next = 0;  // the next candidate of that count to play
    std::optional<std::int32_t> _minimum;
    // Losing layouts by piece count, held until the minimum is known and FinishSearch can pick the
    // traps.
    std::map<std::int32_t, std::vector<SolveLayout>> _losing;
    std::unique_ptr<ReplayJob> _replay;  // the candidate being played
    ReplayScript _script;                // its actions
    bool _reversed = false;              // with every drag reversed
};

}  // namespace

// Sets one flag and leaves the others, so repeated calls add up. An unknown name returns false and
// changes nothing; the match is exact, including case.
bool ForbidMechanic(std::string_view name, SolveForbid& forbid) {
    if (name == "tap")
        forbid.tap = true;
    else if (name == "button")
        forbid.button = true;
    else if (name == "tunnel")
        forbid.tunnel = true;
    else if (name == "colour" || name == "color")
        forbid.colour = true;
    else if (name == "delete")
        forbid.remove = true;
    else if (name == "prop")
        forbid.prop = true;
    else
        return false;
    return true;
}

SolveResult Solve(const SolveProblem& problem) {
    return Search(problem).Run();
}

struct SolveJob::State {
    // Members are built in declaration order, so `problem` must stay declared above `search`,
    // which keeps a reference to it. Living on the heap, the State keeps its address and the
    // reference stays valid.
    explicit State(SolveProblem p) : problem(std::move(p)), search(problem) {}
    SolveProblem problem;
    Search search;
    bool done = false;
};

SolveJob::SolveJob(SolveProblem problem) : _state(std::make_unique<State>(std::move(problem))) {}
SolveJob::~SolveJob() = default;

bool SolveJob::Step() {
    if (!_state->done) _state->done = _state->search.Step();
    return _state->done;
}

bool SolveJob::Done() const {
    return _state->done;
}

// Refers into the job's own search, so it lasts no longer than the job, and it is complete only
// after Step has returned true.
const SolveResult& SolveJob::Result() const {
    return _state->search.result();
}

// Fills an ordered JSON object, so keys come out in the order they are set here, then lays out the
// text by hand with one dump per key and one per action, such as {"tap":[3,2]}. The text ends at
// the closing brace, without a newline.
std::string SolutionScript(const SolveProblem& problem, const SolveLayout& layout,
                           const std::string& mapRef) {
    using nlohmann::ordered_json;
    ordered_json out;
    out["note"] = "Found by quillo-level solve: the fewest ordinary pieces that win.";
    // A shipped level is named by its shape; a replay script refuses a map path that leaves its folder.
    if (problem.configuration && !problem.configuration->LevelShape.empty())
        out["shape"] = problem.configuration->LevelShape;
    else
        out["map"] = mapRef;
    out["railNum"] = problem.budget;
    out["starRating"] = problem.starRating;
    out["piecesUsed"] = layout.pieces;
    out["actions"] = ordered_json::array();
    for (const PlayerAction& action : layout.actions) {
        ordered_json a;
        switch (action.kind) {
            case PlayerAction::Kind::Mode:
                a["mode"] = action.mode == OperatingStatus::Delete      ? "Delete"
                            : action.mode == OperatingStatus::UsingProp ? "UsingProp"
                                                                        : "Laying";
                break;
            case PlayerAction::Kind::Drag:
                a["drag"] = ordered_json::array();
                for (Vec2i c : action.cells)
                    a["drag"].push_back({c.x, c.y});
                break;
            case PlayerAction::Kind::Tap:
                a["tap"] = {action.cells.front().x, action.cells.front().y};
                break;
            case PlayerAction::Kind::Start:
                a["start"] = true;
                break;
            case PlayerAction::Kind::Undo:
                a["undo"] = true;
                break;
        }
        out["actions"].push_back(std::move(a));
    }
    // One key a line and one action a line, as the reference solutions are written.
    std::string text = "{\n";
    for (auto it = out.begin(); it != out.end(); ++it) {
        text += "  \"" + it.key() + "\": ";
        if (it.key() == "actions") {
            text += "[\n";
            for (size_t i = 0; i < it->size(); ++i)
                text += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += it->dump();
        }
        text += std::next(it) == out.end() ? "\n" : ",\n";
    }
    return text + "}";
}

}  // namespace quillo::tools
