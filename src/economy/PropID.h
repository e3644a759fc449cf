#pragma once
// The countable goods of the game, numbered as the configuration strings number them.

#include <cstdint>
#include <span>

#include "datacenter/EnumText.h"

namespace quillo {

enum class PropID : std::int32_t {
    Money = 0,
    Energy = 1,
    Star = 2,
    Track = 3,                       // extra track pieces beyond a level's budget
    UnlimitedEnergy = 31,            // minutes of unlimited energy; not a bag prop
    EnergyAutoRecoveryUpLimit = 32,  // a raised recovery limit; not a bag prop
};

inline constexpr EnumMember<PropID> kPropIDMembers[] = {
    {PropID::Money, "Money"},
    {PropID::Energy, "Energy"},
    {PropID::Star, "Star"},
    {PropID::Track, "Track"},
    {PropID::UnlimitedEnergy, "UnlimitedEnergy"},
    {PropID::EnergyAutoRecoveryUpLimit, "EnergyAutoRecoveryUpLimit"},
};
constexpr std::span<const EnumMember<PropID>> EnumMembers(PropID) {
    return kPropIDMembers;
}

}  // namespace quillo
