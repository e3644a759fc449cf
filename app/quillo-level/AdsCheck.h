#pragma once
// The advert part of "quillo-level check": the offers' advert amounts. The energy offer gives
// PropWatchAdsData's entry for energy (prop 1) per rewarded video; without one, its advert button stays
// hidden, which the check reports as a warning.

#include "LevelCheck.h"

namespace quillo::tools {

// Adds a warning per offer whose advert gives nothing. Runs inside the check's game context, after the
// tables are loaded.
void CheckAdvertOffers(CheckReport& report);

}  // namespace quillo::tools
