/*
 * Fetches the context's generator, which is created, randomly seeded, on first use.
 */
#include "util/GameRandom.h"

#include "util/GameContext.h"

namespace quillo {

GameRandom& GameRandom::Current() {
    return GameContext::Current().Get<GameRandom>();
}

}  // namespace quillo
