/*
 * Gives access to the current game context's level_const and loads it by key, turning a parse
 * error into a report and false.
 */
#include "economy/level_const.h"

#include "economy/ConfigManager.h"
#include "util/GameContext.h"

namespace quillo {

level_const& level_const::Instance() {
    return GameContext::Current().Get<level_const>();
}

bool level_const::Deserialize() {
    if (auto error = ConfigManager::ParseConstJson(Instance().Fields(), kResourcePath)) {
        ConfigManager::ReportProblem(std::move(*error));
        return false;
    }
    return true;
}

}  // namespace quillo
