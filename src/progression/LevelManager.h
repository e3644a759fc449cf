#pragma once
// Which level configuration a level number plays, and which skipped hard level to offer.
//
// Fixed levels 1..F are the rows of cfgLevelFixed; endless level n is absolute level n + F. A fixed
// level names its configuration; an endless level draws one from the pools of the loop stage that
// serves its absolute number, with a generator seeded by that number, so the same endless level always
// plays the same configuration while the tables stay the same.
//
// Reach it as LevelManager::Instance() (one per game context). It reads the tables as loaded and the
// player's records through DB.

#include <cstdint>
#include <optional>
#include <vector>

#include "economy/cfgLevelData.h"
#include "economy/cfgLevelLoopStage.h"

namespace quillo {

class LevelManager {
public:
    static LevelManager& Instance();

    // The configuration to play. Records `level` as the player's current level (User.CurLv) first,
    // whatever the kind. Nothing, with an error in the log, when the tables hold no configuration for
    // the level (a level outside the table, a missing Id, no loop stage, empty pools).
    std::optional<cfgLevelData> GetLevelInfo(std::int32_t level, bool isFixed);
    // The star gate of endless level `level`: UnlockStars of its loop stage; 0 means none.
    std::int32_t GetUnlockStarNumberInEndlessLevel(std::int32_t level);
    // The hard level to offer after a victory: the level just reached when its gate is met now, or
    // else the most recently skipped hard level (endless ones first) whose gate is met. Every skipped
    // level whose gate is met leaves its stored list. hardLevel is -1 when there is none.
    void UpdateHardLevelInfo(std::int32_t& hardLevel, bool& isFixed);

    // The skipped hard levels found playable by the last UpdateHardLevelInfo.
    const std::vector<std::int32_t>& FixedHardList() const { return _fixedHardList; }
    const std::vector<std::int32_t>& EndlessHardList() const { return _endlessHardList; }

    // F: the number of fixed levels.
    static std::int32_t FixedLevelCount();

private:
    // The first cfgLevelData row with that Id.
    const cfgLevelData* GetLevelDataConfig(std::int32_t id) const;
    // The loop stage that serves absolute level lv.
    const cfgLevelLoopStage* GetRandomLevelConfig(std::int64_t lv) const;
    // The configuration drawn for absolute level lv from the stage's pools.
    const cfgLevelData* GetLevelDataConfig(std::int64_t lv, const cfgLevelLoopStage& stage) const;

    // The gate of a fixed level, or nothing when the level is not in the table.
    std::optional<std::int32_t> FixedGate(std::int32_t level) const;
    // The gate of an endless level, or nothing when it has no loop stage.
    std::optional<std::int32_t> EndlessGate(std::int32_t level) const;

    std::vector<std::int32_t> _fixedHardList;
    std::vector<std::int32_t> _endlessHardList;
};

}  // namespace quillo
