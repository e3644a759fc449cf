/*
 * Finds the ads_const holder of the current game context and loads it through its Fields() table,
 * reporting a parse error as false.
 */
#include "economy/ads_const.h"

#include "economy/ConfigManager.h"
#include "util/GameContext.h"

namespace quillo {

ads_const& ads_const::Instance() {
    return GameContext::Current().Get<ads_const>();
}

bool ads_const::Deserialize() {
    if (auto error = ConfigManager::ParseConstJson(Instance().Fields(), kResourcePath)) {
        ConfigManager::ReportProblem(std::move(*error));
        return false;
    }
    return true;
}

}  // namespace quillo
