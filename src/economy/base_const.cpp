/*
 * Fetches the base_const holder from the current game context and has ConfigManager parse its file
 * into it, passing on any error.
 */
#include "economy/base_const.h"

#include "economy/ConfigManager.h"
#include "util/GameContext.h"

namespace quillo {

base_const& base_const::Instance() {
    return GameContext::Current().Get<base_const>();
}

bool base_const::Deserialize() {
    if (auto error = ConfigManager::ParseConstJson(Instance().Fields(), kResourcePath)) {
        ConfigManager::ReportProblem(std::move(*error));
        return false;
    }
    return true;
}

}  // namespace quillo
