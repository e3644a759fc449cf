/*
 * Resolves a level number to its configuration row and decides which star-gated level has just
 * become playable. Fixed levels are looked up by their position in a table; endless ones are
 * turned into an absolute level number, which selects a loop stage and then seeds a draw from that
 * stage's pools. The star gates use the same stage selection, so the gate and the content of an
 * endless level come from the same row. UpdateHardLevelInfo compares these gates with the player's
 * stars and also changes the player's stored lists of skipped levels.
 */
#include "progression/LevelManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/AnalyticsSeam.h"
#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "progression/FixedRandom.h"
#include "util/MDebug.h"
#include "util/Singleton.h"

namespace quillo {
namespace {

void LevelError(const std::string& text) {
    MDebug::LogError("LevelManager: " + text);
}

}  // namespace

LevelManager& LevelManager::Instance() {
    return Singleton<LevelManager>::Instance();
}

std::int32_t LevelManager::FixedLevelCount() {
    return static_cast<std::int32_t>(ConfigManager::cfgLevelFixed().size());
}

// Looking a level up also records it as the player's current level, which UpdateHardLevelInfo
// later compares with the highest level reached. Each failure is logged and gives no value.
std::optional<cfgLevelData> LevelManager::GetLevelInfo(std::int32_t level, bool isFixed) {
    DB::User().SetCurLv(level);
    const std::int32_t fixedCount = FixedLevelCount();
    if (isFixed) {
        if (level < 1 || level > fixedCount) {
            LevelError("fixed level " + std::to_string(level) + " is not in cfgLevelFixed (" +
                       std::to_string(fixedCount) + " levels)");
            return std::nullopt;
        }
        // The row's position decides, not a number stored in it: level 1 is the first row, so
        // reordering the table renumbers the levels.
        const std::int32_t id = ConfigManager::cfgLevelFixed()[static_cast<size_t>(level - 1)].LevelId;
        const cfgLevelData* data = GetLevelDataConfig(id);
        if (!data) {
            LevelError("fixed level " + std::to_string(level) + " plays LevelId " + std::to_string(id) +
                       ", which is not in cfgLevelData");
            return std::nullopt;
        }
        return *data;
    }
    if (level < 1) {
        LevelError("endless level " + std::to_string(level) + " does not exist");
        return std::nullopt;
    }
    // Endless levels count on after the fixed ones: with 100 fixed levels, endless level 5 is
    // absolute level 105. The sum is 64-bit so that a large level cannot overflow it.
    const std::int64_t lv = static_cast<std::int64_t>(level) + fixedCount;
    const cfgLevelLoopStage* stage = GetRandomLevelConfig(lv);
    if (!stage) {
        LevelError("no loop stage starts at or before absolute level " + std::to_string(lv));
        return std::nullopt;
    }
    const cfgLevelData* data = GetLevelDataConfig(lv, *stage);
    if (!data) {
        LevelError("the pools of loop stage " + std::to_string(stage->Id) + " hold no configuration");
        return std::nullopt;
    }
    return *data;
}

// Gives 0 both for a level without a gate and for one that does not exist; EndlessGate tells the
// two apart.
std::int32_t LevelManager::GetUnlockStarNumberInEndlessLevel(std::int32_t level) {
    return EndlessGate(level).value_or(0);
}

const cfgLevelData* LevelManager::GetLevelDataConfig(std::int32_t id) const {
    for (const cfgLevelData& row : ConfigManager::cfgLevelData()) {
        if (row.Id == id) return &row;
    }
    return nullptr;
}

// Example: two stages start at 101 with LoopOrder 1 and 2, and lv is 104. The position is (104 -
// 101) % 2 = 1, which picks LoopOrder 2. Null when no stage starts early enough.
const cfgLevelLoopStage* LevelManager::GetRandomLevelConfig(std::int64_t lv) const {
    const std::vector<cfgLevelLoopStage>& table = ConfigManager::cfgLevelLoopStage();
    // The group is every stage sharing the StartLevel of the last row that starts at or before lv.
    std::vector<const cfgLevelLoopStage*> group;
    std::optional<std::int32_t> start;
    // The scan runs from the end and fixes the start at the first row that fits, so the rows need
    // ascending StartLevel for this to be the nearest start.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (!start) {
            if (it->StartLevel > lv) continue;
            start = it->StartLevel;
        }
        if (it->StartLevel == *start) group.push_back(&*it);
    }
    if (group.empty()) return nullptr;
    // The group was collected from the end of the table, so of two stages with equal LoopOrder the
    // later row comes first.
    std::stable_sort(group.begin(), group.end(), [](const cfgLevelLoopStage* a, const cfgLevelLoopStage* b) {
        return a->LoopOrder < b->LoopOrder;
    });
    // The stages of a group take turns level by level.
    const std::int64_t position = (lv - *start) % static_cast<std::int64_t>(group.size());
    return group[static_cast<size_t>(position)];
}

// The absolute level is the seed, so a level gets the same row each time while the tables stay
// unchanged. For lv 105 and 10 candidates the generator steps to 105 * 48271 = 5068455, and % 10
// gives index 5. Adding, removing or reordering pool rows can change which row a level gets.
const cfgLevelData* LevelManager::GetLevelDataConfig(std::int64_t lv, const cfgLevelLoopStage& stage) const {
    std::vector<const cfgLevelData*> candidates;
    for (std::int32_t pool : stage.PoolIds) {
        // A pool named twice is offered twice.
        for (const cfgLevelData& row : ConfigManager::cfgLevelData()) {
            if (row.Pools == pool) candidates.push_back(&row);
        }
    }
    // Seed and range are 32-bit in this draw, so larger values are refused before the casts.
    if (candidates.empty() || lv > std::numeric_limits<std::int32_t>::max() ||
        candidates.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max())) {
        return nullptr;
    }
    FixedRandom random(static_cast<std::int32_t>(lv));
    const std::int32_t index = random.Range(0, static_cast<std::int32_t>(candidates.size()));
    return candidates[static_cast<size_t>(index)];
}

// No value means that the level is not in the table, which differs from a gate of 0 stars; the
// collecting step below relies on this.
std::optional<std::int32_t> LevelManager::FixedGate(std::int32_t level) const {
    const std::vector<cfgLevelFixed>& table = ConfigManager::cfgLevelFixed();
    if (level < 1 || static_cast<size_t>(level) > table.size()) return std::nullopt;
    return table[static_cast<size_t>(level - 1)].UnlockStars;
}

std::optional<std::int32_t> LevelManager::EndlessGate(std::int32_t level) const {
    if (level < 1) return std::nullopt;
    const cfgLevelLoopStage* stage =
        GetRandomLevelConfig(static_cast<std::int64_t>(level) + FixedLevelCount());
    if (!stage) return std::nullopt;
    return stage->UnlockStars;
}

// Reports one unlocked level through the two references, or -1 and false when there is none. Both
// lists of found levels are rebuilt on each call.
void LevelManager::UpdateHardLevelInfo(std::int32_t& hardLevel, bool& isFixed) {
    _fixedHardList.clear();
    _endlessHardList.clear();
    hardLevel = -1;
    isFixed = false;

    User& user = DB::User();
    const std::int32_t stars = user.StarNumber();

    // The level just reached, when the player already has the stars for it.
    if (user.MaxLv() > FixedLevelCount()) {
        // The level just reached counts only while the current level is a lower one, and only if
        // it has a gate above 0.
        if (user.CurLv() < user.MaxEndlessLv()) {
            const std::int32_t gate = EndlessGate(user.MaxEndlessLv()).value_or(0);
            if (gate > 0 && stars >= gate) {
                hardLevel = user.MaxEndlessLv();
                isFixed = false;
            }
        }
    } else if (user.CurLv() < user.MaxLv()) {
        const std::int32_t gate = FixedGate(user.MaxLv()).value_or(0);
        if (gate > 0 && stars >= gate) {
            hardLevel = user.MaxLv();
            isFixed = true;
        }
    }

    // Skipped levels whose gate is met now leave the stored lists, newest first. An entry that names
    // no level of the tables stays where it is.
    auto collect = [&](DBList<std::int32_t>& stored, std::vector<std::int32_t>& found, bool fixed) {
        std::vector<std::int32_t> entries;
        // Works on a copy because Remove below changes the stored list during the walk.
        for (size_t i = stored.Count(); i-- > 0;)
            entries.push_back(stored[i]);
        for (std::int32_t level : entries) {
            const std::optional<std::int32_t> gate = fixed ? FixedGate(level) : EndlessGate(level);
            if (!gate) {
                MDebug::LogWarning("LevelManager: skipped " + std::string(fixed ? "fixed" : "endless") +
                                   " level " + std::to_string(level) + " is not in the level tables");
                continue;
            }
            if (stars < *gate) continue;
            stored.Remove(level, true);
            found.push_back(level);
        }
    };
    // Both lists are collected even when hardLevel is already set, so skipped levels whose gate is
    // met leave storage either way.
    collect(user.HardLevelList, _fixedHardList, true);
    collect(user.HardEndlessLevelList, _endlessHardList, false);

    // The level just reached takes precedence; after it comes the first endless level found, then
    // the first fixed one.
    if (hardLevel == -1) {
        if (!_endlessHardList.empty()) {
            hardLevel = _endlessHardList.front();
            isFixed = false;
        } else if (!_fixedHardList.empty()) {
            hardLevel = _fixedHardList.front();
            isFixed = true;
        } else {
            return;
        }
    }
    // Reached only with a level to report, since the branch above returns when nothing was
    // unlocked.
    AnalyticsSeam::Send(
        {"hard_level_unlock",
         {{"HardLevel_ID", std::int64_t{hardLevel}}, {"StarNum", std::int64_t{DB::Bag().Star()}}}});
}

}  // namespace quillo
