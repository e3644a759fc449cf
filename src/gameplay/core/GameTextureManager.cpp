/*
 * Picks a train-show id from the level number, holds it, and later resolves it to a row of a table
 * the caller passes in. GetTrainShowInfoInGame reads the held id, so UpdateTextrueId has to run
 * first; until then the id is 0 and the lookup gives nullptr.
 */
#include "gameplay/core/GameTextureManager.h"

namespace quillo {

std::optional<std::int32_t> GameTextureManager::ChooseTrainShowId(
    std::int32_t level, bool isFixed, const std::vector<cfgLevelFixed>& fixed,
    const std::vector<std::int32_t>& endlessTextures) {
    if (level < 1) return std::nullopt;
    if (isFixed) {
        if (static_cast<size_t>(level) > fixed.size()) return std::nullopt;
        return fixed[static_cast<size_t>(level) - 1].ResourcesId;
    }
    if (endlessTextures.empty()) return std::nullopt;
    const auto count = static_cast<std::int64_t>(endlessTextures.size());
    // With 4 textures, level 6 leaves 2 and reads index 1, while level 8 leaves 0 and reads index
    // 3.
    const std::int64_t remainder = level % count;
    return endlessTextures[static_cast<size_t>(remainder == 0 ? count - 1 : remainder - 1)];
}

bool GameTextureManager::UpdateTextrueId(std::int32_t level, bool isFixed,
                                         const std::vector<cfgLevelFixed>& fixed,
                                         const std::vector<std::int32_t>& endlessTextures) {
    const auto id = ChooseTrainShowId(level, isFixed, fixed, endlessTextures);
    _textureId = id.value_or(0);
    return id.has_value();
}

const cfgTrainShow* GameTextureManager::GetTrainShowInfoInGame(const std::vector<cfgTrainShow>& shows) const {
    return GetTrainShowById(_textureId, shows);
}

const cfgTrainShow* GameTextureManager::GetTrainShowById(std::int32_t id,
                                                         const std::vector<cfgTrainShow>& shows) {
    // Id 0 must stop here, since 0 - 1 in size_t would wrap to a huge index.
    if (id < 1 || static_cast<size_t>(id) > shows.size()) return nullptr;
    return &shows[static_cast<size_t>(id) - 1];
}

}  // namespace quillo
