#pragma once
// Which train show dresses the level being played. The id is chosen when a level starts and held until
// the next one; the tables are handed in by the caller, so the choice is a pure function of them.

#include <cstdint>
#include <optional>
#include <vector>

#include "economy/cfgLevelFixed.h"
#include "economy/cfgTrainShow.h"

namespace quillo {

class GameTextureManager {
public:
    // The train-show id of a level. Fixed level n: ResourcesId of the n-th row of fixed (1-based).
    // Endless level n: endlessTextures at position n mod its size, a remainder of 0 meaning the last
    // element (with [1, 2, 3, 4] endless levels 1, 2, 3, 4, 5 use 1, 2, 3, 4, 1). Nothing for a level
    // below 1, a fixed level without a row, or an empty list.
    static std::optional<std::int32_t> ChooseTrainShowId(std::int32_t level, bool isFixed,
                                                         const std::vector<cfgLevelFixed>& fixed,
                                                         const std::vector<std::int32_t>& endlessTextures);

    // Chooses and holds the id for the level that starts now. False when there is none; the held id is
    // then 0, which names no train show.
    bool UpdateTextrueId(std::int32_t level, bool isFixed, const std::vector<cfgLevelFixed>& fixed,
                         const std::vector<std::int32_t>& endlessTextures);

    std::int32_t TextureId() const { return _textureId; }

    // The train show at position id (1-based) of shows, or nullptr when the id names no row.
    const cfgTrainShow* GetTrainShowInfoInGame(const std::vector<cfgTrainShow>& shows) const;
    static const cfgTrainShow* GetTrainShowById(std::int32_t id, const std::vector<cfgTrainShow>& shows);

private:
    std::int32_t _textureId = 0;
};

}  // namespace quillo
