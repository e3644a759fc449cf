#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/ConstField.h"

namespace quillo {

// Energy, props and unlock levels, from "Json/Const/base_const".
struct base_const {
    static constexpr std::string_view kResourcePath = "Json/Const/base_const";

    IntList AutoEjectDialogOrder;
    std::int32_t AutoEjectDialogMaxNumber = 0;
    std::int32_t InitialtEnergyNum = 0;
    std::int32_t StartLevelEnergyNum = 0;
    std::int32_t ResetLevelEnergyNum = 0;
    std::int32_t BuyEnergyNeedGold = 0;
    std::int32_t BuyOnceGetEnergyNum = 0;
    std::int32_t AdGetEnergyNum = 0;
    std::int32_t AdGetEnergyTimePerDay = 0;  // -1 = no limit
    std::int32_t EnergyRecoverUpperLimit = 0;
    std::int32_t EnergyRecoverCycle = 0;  // seconds per energy point
    std::int32_t EnergyRecoverNum = 0;
    std::int32_t UnlimitedEnergyLv = 0;  // -1 = always unlimited
    std::int32_t PropUnlockLevel = 0;
    std::int32_t StarRankGuideUnlockLevel = 0;
    std::int32_t PropStartNum = 0;
    std::int32_t NoPassLevelTime = 0;

    // The holder of the current game context.
    static base_const& Instance();
    // Fills the holder of the current game context from its file; false when the file is missing or
    // malformed (the holder is then left as it was).
    static bool Deserialize();

    std::vector<ConstField> Fields() {
        return {
            {"AutoEjectDialogOrder", &AutoEjectDialogOrder},
            {"AutoEjectDialogMaxNumber", &AutoEjectDialogMaxNumber},
            {"InitialtEnergyNum", &InitialtEnergyNum},
            {"StartLevelEnergyNum", &StartLevelEnergyNum},
            {"ResetLevelEnergyNum", &ResetLevelEnergyNum},
            {"BuyEnergyNeedGold", &BuyEnergyNeedGold},
            {"BuyOnceGetEnergyNum", &BuyOnceGetEnergyNum},
            {"AdGetEnergyNum", &AdGetEnergyNum},
            {"AdGetEnergyTimePerDay", &AdGetEnergyTimePerDay},
            {"EnergyRecoverUpperLimit", &EnergyRecoverUpperLimit},
            {"EnergyRecoverCycle", &EnergyRecoverCycle},
            {"EnergyRecoverNum", &EnergyRecoverNum},
            {"UnlimitedEnergyLv", &UnlimitedEnergyLv},
            {"PropUnlockLevel", &PropUnlockLevel},
            {"StarRankGuideUnlockLevel", &StarRankGuideUnlockLevel},
            {"PropStartNum", &PropStartNum},
            {"NoPassLevelTime", &NoPassLevelTime},
        };
    }
};

}  // namespace quillo
