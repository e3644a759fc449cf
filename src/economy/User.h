#pragma once
// The player's progress and settings, stored under "User".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/RecordProperty.h"

namespace quillo {

class BaseUser : public DataModel {
public:
    BaseUser();
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    // Not read by the game: the chosen language lives under "LanguageIdentify".
    QUILLO_RECORD_PROPERTY(std::string, Languageid, languageid)
    QUILLO_RECORD_PROPERTY(bool, BMusic, bMusic)
    QUILLO_RECORD_PROPERTY(bool, BSound, bSound)
    QUILLO_RECORD_PROPERTY(bool, BVibrate, bVibrate)
    // Highest fixed level reached; above the number of fixed levels once all were passed.
    QUILLO_RECORD_PROPERTY(std::int32_t, MaxLv, maxLv)
    QUILLO_RECORD_PROPERTY(std::int32_t, NewLv, newLv)
    // The level being played, of either kind. Kept in memory only: the setter just assigns.
    std::int32_t CurLv() const { return curLv; }
    void SetCurLv(std::int32_t v) { curLv = v; }
    // Stars collected over all levels, each level's best counted once; what star gates compare with.
    QUILLO_RECORD_PROPERTY(std::int32_t, StarNumber, starNumber)
    QUILLO_RECORD_PROPERTY(std::int32_t, MaxEndlessLv, maxEndlessLv)

    // Best stars per fixed / endless level number; an entry saved rewrites the whole map.
    DBDictionary<std::int32_t, std::int32_t> LevelStars;
    DBDictionary<std::int32_t, std::int32_t> EndlessLevelStars;
    // Skipped hard levels in the order they were skipped; every change with saving rewrites the list.
    DBList<std::int32_t> HardLevelList;
    DBList<std::int32_t> HardEndlessLevelList;

protected:
    std::string languageid;
    bool bMusic;
    bool bSound;
    bool bVibrate;
    std::int32_t maxLv;
    std::int32_t newLv;
    std::int32_t curLv;
    std::map<std::int32_t, std::int32_t> levelStars;
    std::int32_t starNumber;
    std::vector<std::int32_t> hardLevelList;
    std::int32_t maxEndlessLv;
    std::map<std::int32_t, std::int32_t> endlessLevelStars;
    std::vector<std::int32_t> hardEndlessLevelList;
};

class User final : public BaseUser {};

}  // namespace quillo
