#pragma once
// The seams for player records and level selection filled by the game's own: the records of DB
// (stored in the preference store) and LevelManager. The app wires them at start-up; tools and tests
// that must not touch a store use MemoryPlayerRecords and a level selection of their own.

#include "gameplay/core/GameServices.h"

namespace quillo {

class GameContext;
class LevelManager;

class StoredPlayerRecords : public IPlayerRecords {
public:
    // One transaction of the preference store.
    void BeginChange() override;
    bool CommitChange() override;
    std::int32_t CurLv() const override;
    void SetCurLv(std::int32_t level) override;
    std::int32_t MaxLv() const override;
    void SetMaxLv(std::int32_t level) override;
    std::int32_t MaxEndlessLv() const override;
    void SetMaxEndlessLv(std::int32_t level) override;
    std::int32_t StarNumber() const override;
    void SetStarNumber(std::int32_t stars) override;
    std::optional<std::int32_t> GetLevelStars(bool isFixed, std::int32_t level) const override;
    void SetLevelStars(bool isFixed, std::int32_t level, std::int32_t stars) override;
    void AddHardLevel(bool isFixed, std::int32_t level) override;
    std::int32_t BagTrackNumber() const override;
    void ModifyBagTrack(std::int32_t delta, bool update, std::string_view place) override;
};

class StoredLevelSelection : public ILevelSelection {
public:
    // levels is not owned.
    explicit StoredLevelSelection(LevelManager* levels = nullptr) : _levels(levels) {}
    void SetLevels(LevelManager* levels) { _levels = levels; }

    // Without a level manager there are no levels and no gates.
    std::optional<cfgLevelData> GetLevelInfo(std::int32_t level, bool isFixed) override;
    std::int32_t GetUnlockStarNumberInEndlessLevel(std::int32_t level) override;

private:
    LevelManager* _levels;
};

// Points the records and level selection seams of the context at DB and LevelManager.
void UseStoredGameRecords(GameContext& context);

}  // namespace quillo
