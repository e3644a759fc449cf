/*
 * Holds one level chest row as plain values, with its table's resource path and an equality that
 * compares every field.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// A level chest.
struct cfgLevelChest {
    static constexpr std::string_view kResourcePath = "Json/Chest/cfgLevelChest";

    std::int32_t Index = 0;
    std::int32_t LevelId = 0;
    std::string Rewards;
    bool IsUnLockAtlas = false;

    bool operator==(const cfgLevelChest&) const = default;
};

}  // namespace quillo
