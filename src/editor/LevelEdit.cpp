/*
 * Holds the level being edited and applies each change as a whole new state. An editing call
 * checks its request, copies the current state from _history, alters the copy and pushes it, so a
 * refused call leaves the board as it was and a good one adds exactly one step. New and Load
 * replace the state through Reset instead. Refusals come back as an EditResult whose text names
 * the cell or the rule. What the single edits let through, such as a missing exit or badly ordered
 * star thresholds, is gathered by Problems.
 */
#include "editor/LevelEdit.h"

#include <algorithm>

#include "editor/LevelProblems.h"
#include "editor/MapText.h"
#include "gameplay/core/EnumNames.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/Routing.h"

namespace quillo::editor {
namespace {

// Gives an iterator into the list passed in, so an edit must search its own copy of the state, not
// the one in _history. Lists are searched in order and the first match wins.
template <class T>
auto FindAt(std::vector<T>& list, Vec2i cell) {
    return std::find_if(list.begin(), list.end(), [&](const T& item) { return item.Position == cell; });
}
// Chosen for const lists: a null pointer instead of an end iterator, so that callers can use the
// result directly as a yes or no.
template <class T>
const T* FindAt(const std::vector<T>& list, Vec2i cell) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.Position == cell; });
    return it == list.end() ? nullptr : &*it;
}

// Side neighbours only: the routing step counts any other step as Down.
bool AreNeighbours(Vec2i a, Vec2i b) {
    // Widened before subtracting, because the difference of two far apart 32-bit coordinates could
    // overflow.
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

bool IsCarDirection(Direction d) {
    return d == Direction::Left || d == Direction::Right || d == Direction::Up || d == Direction::Down;
}

}  // namespace

std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The empty State only gives _history something to be built with; New replaces it at once with a
// board of the default size.
LevelEdit::LevelEdit() : _history(State{}) {
    New(kDefaultSide, kDefaultSide);
}

EditResult LevelEdit::New(std::int32_t width, std::int32_t height) {
    if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
        return EditResult::Refused("a new board is " + std::to_string(kMinSide) + " to " +
                                   std::to_string(kMaxSide) + " cells a side, not " + std::to_string(width) +
                                   " x " + std::to_string(height));
    State state;
    state.map.MapX = width;
    state.map.MapY = height;
    // Every piece laid counts against the budget; the designer sets the real figures.
    state.railNum = width * height;
    // Equal thresholds satisfy the non-increasing order that Problems checks. An 8 by 6 board
    // would get a budget of 48 and thresholds 48, 48, 48.
    state.starRating = {state.railNum, state.railNum, state.railNum};
    // An untouched new board has nothing to lose: it counts as saved until the first edit.
    _history.Reset(std::move(state), true);
    return EditResult::Done();
}

// Takes the map unchecked; faults in it show up through Problems. The exit counts as marked
// whatever its coordinates, so MarkExit refuses on a loaded board until CancelExit has been
// called.
void LevelEdit::Load(MapInfo map, std::int32_t railNum, std::vector<std::int32_t> starRating) {
    State state;
    state.map = std::move(map);
    state.hasExit = true;
    state.railNum = railNum;
    state.starRating = std::move(starRating);
    _history.Reset(std::move(state), true);
}

// Cells count from 0, so a board 8 wide has columns 0 to 7 and x = 8 is already off it.
bool LevelEdit::OnBoard(Vec2i cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < Map().MapX && cell.y < Map().MapY;
}

const TrainsInMap* LevelEdit::CarAt(Vec2i cell) const {
    return FindAt(Map().TrainsInMap, cell);
}
const TracksInMap* LevelEdit::PieceAt(Vec2i cell) const {
    return FindAt(Map().TracksInMap, cell);
}
bool LevelEdit::StoneAt(Vec2i cell) const {
    return FindAt(Map().ObstaclesInMap, cell) != nullptr;
}

EditResult LevelEdit::PlaceStone(Vec2i cell) {
    if (!OnBoard(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the board");
    // PlaceCar demands a piece under the car, so such a cell holds both. Testing for the car first
    // makes the refusal name the car and not the piece below it.
    if (CarAt(cell)) return EditResult::Refused("a stone cannot go on the car at " + CellText(cell));
    if (PieceAt(cell)) return EditResult::Refused("a stone cannot go on the piece at " + CellText(cell));
    if (StoneAt(cell)) return EditResult::Refused("cell " + CellText(cell) + " holds a stone already");
    State state = _history.Current();
    state.map.ObstaclesInMap.push_back(ObstaclesInMap{cell, ObstacleType::Stone});
    _history.Push(std::move(state));
    return EditResult::Done();
}

// Judges the piece against the state passed in, which during a drag already holds the pieces laid
// so far. The board's size still comes from the current map, which works because no edit changes
// the size of its copy.
EditResult LevelEdit::CheckPiece(const State& state, Vec2i cell, const PieceProps& props) const {
    if (!OnBoard(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the board");
    if (FindAt(state.map.ObstaclesInMap, cell))
        return EditResult::Refused("a piece cannot go on the stone at " + CellText(cell));
    if (props.function == TrackFunctionType::Tunnel) {
        if (props.color == TrackColor::NotFixed)
            return EditResult::Refused("a tunnel needs a colour; an ordinary piece cannot be a tunnel");
        if (!routing::HasExit(props.shape, props.tunnel))
            return EditResult::Refused(std::string("tunnel mouth ") + DirectionName(props.tunnel) +
                                       " is not an exit of the piece's shape");
        // The piece already on this cell is left out of the count, since it is about to be
        // replaced. With two tunnels of one colour on the board, either can be laid again or
        // turned (count 1), while a third elsewhere is refused (count 2).
        int same = 0;
        for (const auto& piece : state.map.TracksInMap)
            if (piece.Position != cell && piece.FunctionType == TrackFunctionType::Tunnel &&
                piece.TrackColor == props.color)
                ++same;
        if (same >= 2)
            return EditResult::Refused(std::string("two tunnels of colour ") + TrackColorName(props.color) +
                                       " stand on the board already; tunnels come in pairs");
    }
    return EditResult::Done();
}

// Replaces the piece on the cell or adds one, so a cell never gains a second. The mouth is kept
// only for a tunnel and the open flag only for a railing; leftover palette settings would
// otherwise make two like pieces compare as different. Call CheckPiece first, as nothing is tested
// here.
void LevelEdit::PutPiece(State& state, Vec2i cell, const PieceProps& props) {
    TracksInMap piece{
        cell,           props.shape,
        props.function, props.function == TrackFunctionType::Tunnel ? props.tunnel : Direction::None,
        props.color,    props.function == TrackFunctionType::Railing && props.railingOpen};
    auto it = FindAt(state.map.TracksInMap, cell);
    if (it != state.map.TracksInMap.end())
        *it = piece;
    else
        state.map.TracksInMap.push_back(piece);
}

EditResult LevelEdit::PlacePiece(Vec2i cell, const PieceProps& props) {
    if (EditResult check = CheckPiece(_history.Current(), cell, props); !check.ok) return check;
    State state = _history.Current();
    PutPiece(state, cell, props);
    // Laying an identical piece again is refused before the push, so it adds no empty step to the
    // history.
    if (state.map == Map())
        return EditResult::Refused("the piece at " + CellText(cell) + " is like that already");
    _history.Push(std::move(state));
    return EditResult::Done();
}

// Lays a whole drag as one step. The pieces collect in a single copy that is pushed only after the
// last cell, so a stone halfway along leaves nothing laid.
EditResult LevelEdit::LayPath(const std::vector<Vec2i>& cells, const PieceProps& props) {
    if (cells.size() < 2) return EditResult::Refused("a drag needs at least two cells");
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && !AreNeighbours(cells[i - 1], cells[i]))
            return EditResult::Refused("cells " + CellText(cells[i - 1]) + " and " + CellText(cells[i]) +
                                       " are not neighbours");
        // Each cell keeps one piece, so a second visit would overwrite the shape laid on the first
        // and break the path there.
        for (size_t j = 0; j < i; ++j)
            if (cells[j] == cells[i])
                return EditResult::Refused("the drag passes cell " + CellText(cells[i]) + " twice");
    }
    State state = _history.Current();
    PieceProps laid = props;
    // A drag lays ordinary pieces whatever function the palette has, so the tunnel rules in
    // CheckPiece never apply to it.
    laid.function = TrackFunctionType::Normal;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The two exits face the previous and the next cell. An end of the drag lacks one of them
        // and takes the side opposite the other, so it comes out straight: dragging (2, 3), (3, 3)
        // lays two straight pieces along the row. At least two cells are needed, or both sides
        // would be None.
        Direction a = i > 0 ? routing::StepSide(cells[i], cells[i - 1]) : Direction::None;
        Direction b = i + 1 < cells.size() ? routing::StepSide(cells[i], cells[i + 1]) : Direction::None;
        if (a == Direction::None) a = routing::Opposite(b);
        if (b == Direction::None) b = routing::Opposite(a);
        const Direction exits[] = {a, b};
        laid.shape = routing::ShapeOf(exits);
        if (EditResult check = CheckPiece(state, cells[i], laid); !check.ok) return check;
        PutPiece(state, cells[i], laid);
    }
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult LevelEdit::PlaceCar(Vec2i cell, Direction direction, std::optional<std::int32_t> number) {
    if (!OnBoard(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the board");
    if (!IsCarDirection(direction)) return EditResult::Refused("a car faces Left, Right, Up or Down");
    if (CarAt(cell)) return EditResult::Refused("cell " + CellText(cell) + " holds a car already");
    if (!PieceAt(cell))
        return EditResult::Refused("a car needs a piece under it; cell " + CellText(cell) + " has none");
    // The next number is one above the highest in use, so gaps are not filled: cars 0 and 4 give
    // 5, and a board without cars gives 0.
    std::int32_t next = 0;
    for (const auto& car : Map().TrainsInMap) {
        next = std::max(next, car.Index + 1);
        if (number && car.Index == *number)
            return EditResult::Refused("car number " + std::to_string(*number) + " is taken by the car at " +
                                       CellText(car.Position));
    }
    if (number && *number < 0) return EditResult::Refused("a car's number is 0 or more");
    State state = _history.Current();
    state.map.TrainsInMap.push_back(TrainsInMap{cell, direction, number.value_or(next)});
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult LevelEdit::SetCar(Vec2i cell, Direction direction, std::int32_t number) {
    if (!CarAt(cell)) return EditResult::Refused("no car stands at " + CellText(cell));
    if (!IsCarDirection(direction)) return EditResult::Refused("a car faces Left, Right, Up or Down");
    if (number < 0) return EditResult::Refused("a car's number is 0 or more");
    // The car's own cell is skipped, so it can turn while keeping its number.
    for (const auto& car : Map().TrainsInMap)
        if (car.Position != cell && car.Index == number)
            return EditResult::Refused("car number " + std::to_string(number) + " is taken by the car at " +
                                       CellText(car.Position));
    State state = _history.Current();
    auto it = FindAt(state.map.TrainsInMap, cell);
    it->Direction = direction;
    it->Index = number;
    if (state.map == Map())
        return EditResult::Refused("the car at " + CellText(cell) + " is like that already");
    _history.Push(std::move(state));
    return EditResult::Done();
}

// Takes one thing off per call. Any tries the car, then the piece, then the stone, so clearing a
// car and its piece takes two calls.
EditResult LevelEdit::Erase(Vec2i cell, What what) {
    State state = _history.Current();
    auto car = FindAt(state.map.TrainsInMap, cell);
    auto piece = FindAt(state.map.TracksInMap, cell);
    auto stone = FindAt(state.map.ObstaclesInMap, cell);
    const bool hasCar = car != state.map.TrainsInMap.end();
    if ((what == What::Any || what == What::Car) && hasCar) {
        state.map.TrainsInMap.erase(car);
    } else if ((what == What::Any || what == What::Piece) && piece != state.map.TracksInMap.end()) {
        // Reached only when a piece was asked for by name, since Any would have taken the car
        // above. It keeps a car from being left without a piece under it.
        if (hasCar)
            return EditResult::Refused("the car at " + CellText(cell) +
                                       " stands on that piece; erase the car first");
        state.map.TracksInMap.erase(piece);
    } else if ((what == What::Any || what == What::Stone) && stone != state.map.ObstaclesInMap.end()) {
        state.map.ObstaclesInMap.erase(stone);
    } else {
        return EditResult::Refused("nothing to erase at " + CellText(cell));
    }
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult LevelEdit::MarkExit(Vec2i cell) {
    if (!OnBoard(cell)) return EditResult::Refused("cell " + CellText(cell) + " is off the board");
    // A board has one exit, so moving it takes CancelExit and then MarkExit, two steps in the
    // history.
    if (HasExit())
        return EditResult::Refused("the exit is at " + CellText({Map().ExitX, Map().ExitY}) +
                                   "; cancel it before marking another");
    State state = _history.Current();
    state.hasExit = true;
    state.map.ExitX = cell.x;
    state.map.ExitY = cell.y;
    _history.Push(std::move(state));
    return EditResult::Done();
}

EditResult LevelEdit::CancelExit() {
    if (!HasExit()) return EditResult::Refused("the board has no exit to cancel");
    State state = _history.Current();
    state.hasExit = false;
    // Cell (0, 0) is a real cell, so hasExit alone tells whether there is an exit. Zeroing the
    // coordinates lets ClearBoard see that a board emptied by hand has nothing left to clear.
    state.map.ExitX = state.map.ExitY = 0;
    _history.Push(std::move(state));
    return EditResult::Done();
}

// Insists on three thresholds but accepts them in any order; a wrong order is reported by
// Problems.
EditResult LevelEdit::SetBudget(std::int32_t railNum, std::vector<std::int32_t> starRating) {
    if (railNum < 0) return EditResult::Refused("the budget is 0 pieces or more");
    if (starRating.size() != 3) return EditResult::Refused("there are three star thresholds");
    State state = _history.Current();
    state.railNum = railNum;
    state.starRating = std::move(starRating);
    if (state.railNum == RailNum() && state.starRating == StarRating())
        return EditResult::Refused("the budget and thresholds are like that already");
    _history.Push(std::move(state));
    return EditResult::Done();
}

// Empties the board but keeps its size, budget and thresholds.
EditResult LevelEdit::ClearBoard() {
    State state = _history.Current();
    state.map.TrainsInMap.clear();
    state.map.ObstaclesInMap.clear();
    state.map.TracksInMap.clear();
    state.hasExit = false;
    state.map.ExitX = state.map.ExitY = 0;
    // The maps alone cannot settle this: an exit marked at (0, 0) on a bare board has the same
    // coordinates as no exit, so the flag is asked as well.
    if (state.map == Map() && !HasExit()) return EditResult::Refused("the board is empty already");
    _history.Push(std::move(state));
    return EditResult::Done();
}

std::vector<std::string> LevelEdit::Problems(std::string_view file) const {
    const std::string prefix = std::string(file) + ": ";
    std::vector<std::string> problems;
    if (!HasExit()) {
        problems.push_back(prefix + "the board has no exit");
        // Without an exit the map's exit coordinates mean nothing, so lines about them are dropped
        // and only the missing exit is reported. The filter goes by the text ": exit ", so it
        // depends on the wording of those messages.
        for (std::string& line : ReadLevelData::FindMapProblems(Map(), file))
            if (line.find(": exit ") == std::string::npos) problems.push_back(std::move(line));
    } else {
        problems = FindLevelProblems(Map(), file);
    }
    const auto& stars = StarRating();
    // The size is tested first because Load accepts a list of any length and the indexing needs
    // three entries. Thresholds 12, 9, 9 pass; 7, 9, 12 are reported.
    if (stars.size() < 3 || stars[0] < stars[1] || stars[1] < stars[2])
        problems.push_back(prefix + "the star thresholds must be three counts in non-increasing order");
    return problems;
}

// Only the map is written; the exit flag, the budget and the thresholds lie outside it, and a
// caller that saves them must take them from the state.
std::string LevelEdit::MapText() const {
    return WriteMapText(Map());
}

}  // namespace quillo::editor
