#pragma once
// What follows the loading screen once the main screen has taken over: the new-player gift, then a
// player still at level 1 goes straight into it without paying energy; a level asked for by the
// command line (--level N) is entered instead, with its energy cost unless it is the free first level.

#include <optional>

#include "screens/LevelEntry.h"

namespace quillo {

class GameScope;

// The place the gift is recorded with (the trailing space belongs to it).
inline constexpr const char* kNewBieGiftPlace = "NewBieGift ";

// A player at level 1 with no energy and no extra tracks gets InitialtEnergyNum energy and PropStartNum
// extra tracks. The energy goes through the energy manager, so its recovery period starts right. True
// when the gift was given.
bool GiveNewPlayerGift(GameScope& scope);

// Whether entering a level costs no energy from the start: level 1 for a player who has not won it.
bool IsFreeStartLevel(const GameScope& scope, LevelChoice choice);

// The main screen's first moments after loading: the gift, then the first level for a new player, or
// requested when it is set (checked for energy: without enough the energy offer opens on the main screen).
void OnMainSceneShown(GameScope& scope, std::optional<LevelChoice> requested = std::nullopt);

}  // namespace quillo
