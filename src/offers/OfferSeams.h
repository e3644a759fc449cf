#pragma once
// The offers as the screens open them through the game's seams: the energy offer, and the prop offer of
// the track-prop button.

namespace quillo {

class GameContext;

// Registers the offers' templates and fills GameServices' openEnergyOffer and openPropOffer. The
// energy offer tells its opener how it closed, except once the level in play is won: what the opener
// meant to do with the energy (a restart) no longer applies then.
void InstallOffers(GameContext& context);

}  // namespace quillo
