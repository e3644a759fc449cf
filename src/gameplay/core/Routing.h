#pragma once
// The board's geometry as tables and pure functions: the four sides, their steps and opposites, the
// fourteen track shapes with their exits and routing, the junction rules that follow from the shape
// table, the routing of cars into and out of tunnels, and the rule that reshapes a piece when a drag
// adds an exit to it. Nothing here reads or changes a board; callers pass in what they know of it.
//
// Some answers for values that are not sides or shapes look odd (the opposite of None is Left). The
// board has always played by them, and a different answer could change how a level plays, so they
// stay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "gameplay/core/Direction.h"
#include "gameplay/core/TrackType.h"
#include "gameplay/core/Vectors.h"

namespace quillo::routing {

// --- sides ---------------------------------------------------------------------------------------

inline constexpr std::array<Direction, 4> kSides{Direction::Left, Direction::Right, Direction::Up,
                                                 Direction::Down};

constexpr bool IsSide(Direction d) {
    return d == Direction::Left || d == Direction::Right || d == Direction::Up || d == Direction::Down;
}

// The step from a cell to its neighbour on side d; (0, 0) for None and for any other value.
constexpr Vec2i Step(Direction d) {
    switch (d) {
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        default:
            return {0, 0};
    }
}

// Left <-> Right, Up <-> Down; None and every value that is not a side give Left.
constexpr Direction Opposite(Direction d) {
    switch (d) {
        case Direction::Left:
            return Direction::Right;
        case Direction::Up:
            return Direction::Down;
        case Direction::Down:
            return Direction::Up;
        default:
            return Direction::Left;
    }
}

// The side a drag step from `from` to `to` leaves `from` by. A step that is not to a side neighbour
// (none, diagonal, or skipping cells) counts as Down. Computed in 64 bits: cells off the board may lie
// at the far ends of the 32-bit range.
constexpr Direction StepSide(Vec2i from, Vec2i to) {
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    if (dx == -1 && dy == 0) return Direction::Left;
    if (dx == 1 && dy == 0) return Direction::Right;
    if (dx == 0 && dy == 1) return Direction::Up;
    return Direction::Down;
}

// The cell one step from `cell` towards d (the cell itself when d is not a side), or nothing when it
// lies off a board of `size` cells. Computed in 64 bits so that a cell at the edge of the integer range
// cannot wrap onto the board.
constexpr std::optional<Vec2i> StepOnBoard(Vec2i cell, Direction d, Vec2i size) {
    const Vec2i step = Step(d);
    const std::int64_t x = static_cast<std::int64_t>(cell.x) + step.x;
    const std::int64_t y = static_cast<std::int64_t>(cell.y) + step.y;
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return std::nullopt;
    return Vec2i{static_cast<int>(x), static_cast<int>(y)};
}

// A set of sides; values that are not sides are never members.
class SideSet {
public:
    constexpr SideSet() = default;
    constexpr SideSet(std::initializer_list<Direction> sides) {
        for (Direction d : sides)
            Add(d);
    }
    constexpr void Add(Direction d) { _bits |= Bit(d); }
    constexpr bool Has(Direction d) const { return (_bits & Bit(d)) != 0; }
    constexpr bool operator==(const SideSet&) const = default;

private:
    static constexpr unsigned Bit(Direction d) {
        for (std::size_t i = 0; i < kSides.size(); ++i)
            if (kSides[i] == d) return 1u << i;
        return 0;
    }
    unsigned _bits = 0;
};

// Sides in an order, each at most once: the exits of a piece as it holds them.
class ExitList {
public:
    constexpr ExitList() = default;
    constexpr ExitList(std::initializer_list<Direction> sides) {
        for (Direction d : sides)
            Add(d);
    }
    // Appends a side the list does not hold yet; anything else is ignored.
    constexpr void Add(Direction d) {
        if (IsSide(d) && !Contains(d) && _count < _sides.size()) _sides[_count++] = d;
    }
    constexpr void Remove(Direction d) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _count; ++i)
            if (_sides[i] != d) _sides[kept++] = _sides[i];
        _count = kept;
    }
    constexpr bool Contains(Direction d) const {
        for (std::size_t i = 0; i < _count; ++i)
            if (_sides[i] == d) return true;
        return false;
    }
    constexpr std::size_t size() const { return _count; }
    constexpr Direction operator[](std::size_t i) const { return _sides[i]; }
    constexpr const Direction* begin() const { return _sides.data(); }
    constexpr const Direction* end() const { return _sides.data() + _count; }
    constexpr bool operator==(const ExitList& other) const {
        if (_count != other._count) return false;
        for (std::size_t i = 0; i < _count; ++i)
            if (_sides[i] != other._sides[i]) return false;
        return true;
    }
    std::vector<Direction> ToVector() const { return {begin(), end()}; }

private:
    std::array<Direction, 4> _sides{};
    std::size_t _count = 0;
};

// --- shapes --------------------------------------------------------------------------------------

// One row per shape, indexed by the shape's value. A junction's two settings hold the same exits and
// differ in their common side: a car entering there takes the branch (the exit whose opposite side is
// not an exit), and a car entering by any other exit leaves through the common side.
struct ShapeRow {
    std::array<Direction, 3> exits;  // in the order a new piece holds them
    std::size_t exitCount;
    Direction commonSide;  // None for a straight or a curve
};

namespace detail {
constexpr ShapeRow Two(Direction a, Direction b) {
    return {{a, b, Direction::None}, 2, Direction::None};
}
constexpr ShapeRow Three(Direction a, Direction b, Direction c, Direction common) {
    return {{a, b, c}, 3, common};
}
}  // namespace detail

inline constexpr std::array<ShapeRow, kTrackTypeCount> kShapes{
    detail::Two(Direction::Left, Direction::Right),                                       // HorizontalTrack
    detail::Two(Direction::Up, Direction::Down),                                          // VerticalTrack
    detail::Two(Direction::Up, Direction::Right),                                         // RotateR_U
    detail::Two(Direction::Right, Direction::Down),                                       // RotateR_D
    detail::Two(Direction::Left, Direction::Down),                                        // RotateL_D
    detail::Two(Direction::Up, Direction::Left),                                          // RotateL_U
    detail::Three(Direction::Up, Direction::Left, Direction::Right, Direction::Left),     // L_R_U_1
    detail::Three(Direction::Up, Direction::Left, Direction::Right, Direction::Right),    // L_R_U_2
    detail::Three(Direction::Left, Direction::Right, Direction::Down, Direction::Right),  // L_R_D_1
    detail::Three(Direction::Left, Direction::Right, Direction::Down, Direction::Left),   // L_R_D_2
    detail::Three(Direction::Up, Direction::Down, Direction::Left, Direction::Down),      // U_D_L_1
    detail::Three(Direction::Up, Direction::Down, Direction::Left, Direction::Up),        // U_D_L_2
    detail::Three(Direction::Up, Direction::Down, Direction::Right, Direction::Up),       // U_D_R_1
    detail::Three(Direction::Up, Direction::Down, Direction::Right, Direction::Down),     // U_D_R_2
};

// Whether a value is one of the fourteen shapes.
constexpr bool IsShape(TrackType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < kTrackTypeCount;
}

// The row of a shape; only for a value that IsShape.
constexpr const ShapeRow& Row(TrackType type) {
    return kShapes[static_cast<std::size_t>(type)];
}

// The exits of a shape in stored order; empty for a value outside 0-13.
constexpr std::span<const Direction> Exits(TrackType type) {
    if (!IsShape(type)) return {};
    return std::span<const Direction>(Row(type).exits.data(), Row(type).exitCount);
}

constexpr bool HasExit(TrackType type, Direction d) {
    for (Direction e : Exits(type))
        if (e == d) return true;
    return false;
}

constexpr bool IsJunction(TrackType type) {
    return Exits(type).size() == 3;
}

// The other setting of a junction's switch (6 <-> 7, 8 <-> 9, ...); other values are returned as is.
constexpr TrackType SwitchedType(TrackType type) {
    if (!IsJunction(type)) return type;
    const auto value = static_cast<std::int32_t>(type);
    return static_cast<TrackType>(value % 2 == 1 ? value - 1 : value + 1);
}

// A junction's common side; None for any other value.
constexpr Direction CommonSide(TrackType type) {
    return IsShape(type) ? Row(type).commonSide : Direction::None;
}

// A junction's branch: the exit whose opposite side is not an exit; None for any other value.
constexpr Direction BranchSide(TrackType type) {
    if (!IsJunction(type)) return Direction::None;
    for (Direction e : Exits(type))
        if (!HasExit(type, Opposite(e))) return e;
    return Direction::None;
}

// The side a car leaves by when it comes in through side `entry`. Every entry gets an answer, also one
// that is not an exit of the shape; a value outside 0-13 routes everything to Down.
constexpr Direction ExitFor(TrackType type, Direction entry) {
    const std::span<const Direction> exits = Exits(type);
    if (exits.empty()) return Direction::Down;
    if (exits.size() == 2) return entry == exits[0] ? exits[1] : exits[0];
    return entry == CommonSide(type) ? BranchSide(type) : CommonSide(type);
}

// True for exactly two exits that are opposite sides, in either order.
constexpr bool IsStraight(std::span<const Direction> exits) {
    if (exits.size() != 2) return false;
    return IsSide(exits[0]) && IsSide(exits[1]) && exits[1] == Opposite(exits[0]);
}

// The shape a set of exits forms (order does not matter). Never yields a second setting of a junction;
// any set that is not a straight, a curve or three distinct sides gives VerticalTrack.
constexpr TrackType ShapeOf(std::span<const Direction> exits) {
    bool left = false, right = false, up = false, down = false;
    for (Direction e : exits) {
        left = left || e == Direction::Left;
        right = right || e == Direction::Right;
        up = up || e == Direction::Up;
        down = down || e == Direction::Down;
    }
    if (exits.size() == 3) {
        if (up && down) return left ? TrackType::U_D_L_1 : TrackType::U_D_R_1;
        if (left && right) return down ? TrackType::L_R_D_1 : TrackType::L_R_U_1;
        return TrackType::VerticalTrack;
    }
    if (exits.size() == 2) {
        if (IsStraight(exits)) return down ? TrackType::VerticalTrack : TrackType::HorizontalTrack;
        if (down && right) return TrackType::RotateR_D;
        if (down && left) return TrackType::RotateL_D;
        if (up && left) return TrackType::RotateL_U;
        if (up && right) return TrackType::RotateR_U;
    }
    return TrackType::VerticalTrack;
}

// --- junction joins --------------------------------------------------------------------------------

// The curves of a piece's model are named after the side a car enters by.
struct CurvePair {
    Direction first;
    Direction second;
    constexpr bool operator==(const CurvePair&) const = default;
};

// A car leaving a junction through its common side may have come along either of the two curves that
// end there: the one from the branch and the one from the far end of the through line. For a junction
// and the car's heading, those two curve names; nothing for any other shape or heading, where at most
// one curve ends.
constexpr std::optional<CurvePair> CurvesEndingAt(TrackType type, Direction heading) {
    if (!IsJunction(type) || heading != CommonSide(type)) return std::nullopt;
    return CurvePair{BranchSide(type), Opposite(CommonSide(type))};
}

// --- tunnels -------------------------------------------------------------------------------------

// What the routing of a car needs to know of a piece: its shape and, for a tunnel, the side its mouth
// faces (the side towards the board; the other end is the hole).
struct RoutedPiece {
    TrackType type = TrackType::HorizontalTrack;
    bool tunnel = false;
    Direction mouth = Direction::None;
};

// A car in a tunnel heading into its hole (away from its mouth) comes out of the partner tunnel.
constexpr bool HeadsIntoTunnel(const RoutedPiece& here, Direction heading) {
    return here.tunnel && here.mouth == Opposite(heading);
}

// The car's direction once it has moved from a cell holding `from` (nothing for no piece) onto `onto`,
// having travelled `old`: out of a partner tunnel towards its mouth, into a tunnel's mouth towards its
// hole, otherwise along the routing of the piece.
constexpr Direction HeadingOnEntering(const std::optional<RoutedPiece>& from, const RoutedPiece& onto,
                                      Direction old) {
    if (!onto.tunnel) return ExitFor(onto.type, Opposite(old));
    if (from && from->tunnel) return ExitFor(onto.type, Opposite(onto.mouth));
    return ExitFor(onto.type, onto.mouth);
}

// The side through which a car enters the model of `onto` (the name of the curve it runs on there),
// coming from a cell holding `from` (nothing for no piece) with the direction `heading`.
constexpr Direction EntrySide(const std::optional<RoutedPiece>& from, const RoutedPiece& onto,
                              Direction heading) {
    const bool fromTunnel = from && from->tunnel;
    if (onto.tunnel) return fromTunnel ? Opposite(onto.mouth) : onto.mouth;
    if (fromTunnel) return Opposite(from->mouth);
    return Opposite(heading);
}

// --- the next-piece rule -----------------------------------------------------------------------------

// When a reshape would leave a piece all four exits, the exit just added decides which one goes.
constexpr Direction DroppedFromFour(Direction added) {
    switch (added) {
        case Direction::Left:
            return Direction::Down;
        case Direction::Right:
            return Direction::Up;
        case Direction::Up:
            return Direction::Right;
        default:
            return Direction::Left;  // Down
    }
}

struct Reshaped {
    ExitList exits;
    TrackType type;
};

// A drag adds an exit towards side `added` to a piece holding `exits`; `connected` holds the sides
// where a neighbouring piece has an exit pointing back. The new exit comes first and stays; of the old
// exits, in their order, only the connected ones are kept. A lone exit becomes a straight, and four
// exits lose the one DroppedFromFour names. Nothing changes (no value) when `added` is not a side or is
// already an exit.
constexpr std::optional<Reshaped> Reshape(std::span<const Direction> exits, Direction added,
                                          SideSet connected) {
    if (!IsSide(added)) return std::nullopt;
    for (Direction e : exits)
        if (e == added) return std::nullopt;
    ExitList kept{added};
    for (Direction e : exits)
        if (connected.Has(e)) kept.Add(e);
    if (kept.size() == 1) kept.Add(Opposite(added));
    if (kept.size() == 4) kept.Remove(DroppedFromFour(added));
    return Reshaped{kept, ShapeOf(std::span<const Direction>(kept.begin(), kept.end()))};
}

// The exits of a shape as a list a piece can hold.
std::vector<Direction> ExitVector(TrackType type);

}  // namespace quillo::routing
