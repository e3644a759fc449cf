#pragma once
// The ways into a level from the screens, with their energy: the main screen's play button (checked
// before the fade, taken once the game screen is there), the restarts (taken before the reload). A
// level that does not load gives the energy back: from the main screen the player lands on it again
// with a tip, a restart keeps the board in play.

#include <cstdint>
#include <functional>
#include <string_view>

namespace quillo {

class GameScope;
struct SharedLevelEntry;

inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kGameScene = "GameScene";
// The tip shown when a level cannot be opened.
inline constexpr const char* kTipLevelNotLoaded = "Tip_LevelNotLoaded";

struct LevelChoice {
    std::int32_t level = 1;
    bool isFixed = true;
};

// The level the play button opens: the highest endless level once the chapters are done, else the
// highest fixed level.
LevelChoice CurrentLevel(const GameScope& scope);

// Takes amount energy at a place (update event sent); returns what was really taken (nothing while
// energy is unlimited).
std::int32_t TakeEnergy(std::int32_t amount, std::string_view place);
// Returns energy taken for an action that did not happen.
void GiveEnergyBack(std::int32_t taken, std::string_view place);

// The energy offer, through the offers module; onClosed(true) when energy was obtained.
void OpenEnergyOffer(GameScope& scope, std::function<void(bool obtained)> onClosed);

// The play button of the main screen: not enough energy opens the energy offer and changes nothing;
// otherwise fade to the game screen, take the start energy and load the level. False when the offer
// opened instead.
bool PlayCurrentLevel(GameScope& scope);
// Fades to the game screen and loads a level there; energyCost is taken once the screen is in place
// (0: none) and given back when the level does not load.
void EnterLevel(GameScope& scope, LevelChoice choice, std::int32_t energyCost);

// Fades to the game screen and plays a shared level: free to start, its wins kept in its own file under
// the data folder. A level that does not load lands the player on the main screen with a tip.
void EnterSharedLevel(GameScope& scope, const SharedLevelEntry& entry);

// The energy a restart of the level in play costs: none on a shared level, which is free to play.
std::int32_t RestartEnergyCost(GameScope& scope);
// Whether the player can pay a restart of the level in play.
bool CanPayRestart(GameScope& scope);

// Restarts the level in play after taken energy was charged; when the level does not load the energy
// goes back and a tip says so. True when the level reloaded.
bool RestartLevel(GameScope& scope, std::int32_t energyTaken);

// Back to the main screen after a level failed to load: the fade goes, the main screen comes, a tip
// says what happened.
void ReturnToMainAfterFailure();

}  // namespace quillo
