/*
 * Fetches the constants of the current game context, not process-wide ones.
 */
#include "economy/ConstManager.h"

#include "util/GameContext.h"

namespace quillo {

ConstManager& ConstManager::Instance() {
    return GameContext::Current().Get<ConstManager>();
}

}  // namespace quillo
