#include "gameplay/core/Routing.h"

namespace quillo::routing {

namespace {

// The shape table holds together: every exit is a side, each at most once; a junction's common side
// is one of its exits and lies on its through line, both settings of a switch hold the same exits, and
// every entry through an exit leaves through another exit.
constexpr bool ShapesHoldTogether() {
    for (std::int32_t value = 0; value < kTrackTypeCount; ++value) {
        const auto type = static_cast<TrackType>(value);
        const std::span<const Direction> exits = Exits(type);
        for (std::size_t i = 0; i < exits.size(); ++i) {
            if (!IsSide(exits[i])) return false;
            for (std::size_t j = 0; j < i; ++j)
                if (exits[j] == exits[i]) return false;
        }
        if (IsJunction(type)) {
            const Direction common = CommonSide(type);
            if (!HasExit(type, common) || !HasExit(type, Opposite(common))) return false;
            if (BranchSide(type) == Direction::None || BranchSide(type) == common) return false;
            const std::span<const Direction> other = Exits(SwitchedType(type));
            for (std::size_t i = 0; i < exits.size(); ++i)
                if (other.size() != exits.size() || other[i] != exits[i]) return false;
        } else if (CommonSide(type) != Direction::None) {
            return false;
        }
        for (Direction entry : exits) {
            const Direction out = ExitFor(type, entry);
            if (out == entry || !HasExit(type, out)) return false;
        }
    }
    return true;
}
static_assert(ShapesHoldTogether());

// A new piece's exits give back its shape, except that a junction reads as its first setting.
constexpr bool ShapesRoundTrip() {
    for (std::int32_t value = 0; value < kTrackTypeCount; ++value) {
        const auto type = static_cast<TrackType>(value);
        const bool second = IsJunction(type) && value % 2 == 1;
        if (ShapeOf(Exits(type)) != (second ? SwitchedType(type) : type)) return false;
    }
    return true;
}
static_assert(ShapesRoundTrip());

}  // namespace

std::vector<Direction> ExitVector(TrackType type) {
    const std::span<const Direction> exits = Exits(type);
    return {exits.begin(), exits.end()};
}

}  // namespace quillo::routing
