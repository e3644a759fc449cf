/*
 * Tells a straight pair of exits from a bend by comparing both orders; any count other than two is
 * no straight.
 */
#include "gameplay/core/DirectionUtility.h"

namespace quillo {

bool DirectionManager::IsNegative(const std::vector<Direction>& exits) {
    if (exits.size() != 2) return false;
    const Direction a = exits[0];
    const Direction b = exits[1];
    return (a == Direction::Up && b == Direction::Down) || (a == Direction::Down && b == Direction::Up) ||
           (a == Direction::Left && b == Direction::Right) || (a == Direction::Right && b == Direction::Left);
}

}  // namespace quillo
