/*
 * Resolves gameplay's single instances through the game context at each call, so the scope holds
 * no pointer to them that could go stale.
 */
#include "gameplay/core/GameScope.h"

#include "economy/ConstManager.h"
#include "economy/base_const.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/core/GameTextureManager.h"
#include "gameplay/core/TrackManager.h"
#include "util/GameContext.h"

namespace quillo {

GameScope& GameScope::Of(GameContext& context) {
    return context.Get<GameScope>();
}

// Follows whichever context is installed at the time of the call.
GameScope& GameScope::Current() {
    return Of(GameContext::Current());
}

platform::Runtime& GameScope::Runtime() const {
    return _context->Runtime();
}

GameManager& GameScope::Game() const {
    return _context->Get<GameManager>();
}

GameServices& GameScope::Services() const {
    return _context->Get<GameServices>();
}

// Unlike Services(), this can report absence: test the pointer for null before use.
GameServices* GameScope::FindServices() const {
    return _context->Find<GameServices>();
}

TrackManager& GameScope::Tracks() const {
    return _context->Get<TrackManager>();
}

// Teardown code needs this form, since the reference from Tracks() has no way to say that the
// lookup is gone.
TrackManager* GameScope::FindTracks() const {
    return _context->Find<TrackManager>();
}

GameTextureManager& GameScope::Textures() const {
    return _context->Get<GameTextureManager>();
}

ConstManager& GameScope::Constants() const {
    return _context->Get<ConstManager>();
}

base_const& GameScope::BaseConstants() const {
    return _context->Get<base_const>();
}

}  // namespace quillo
