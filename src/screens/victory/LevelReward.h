#pragma once
// The first-clear reward of a level as the reward table writes it: which row applies, the gold ("20", or
// "10,30" for a draw from 10 to 30), and the props ("3:2|1:2": two tracks and two energy). Numbers are
// read leniently: what cannot be read counts as 0, and a negative amount grants nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/cfgLevelReward.h"

namespace quillo {

// The first row for the level; a level the table does not name takes the table's first row. Null for
// an empty table.
const cfgLevelReward* FindLevelReward(const std::vector<cfgLevelReward>& table, std::int32_t level);

// The gold of a row: from min to max, both included (equal for a fixed amount).
struct GoldReward {
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool operator==(const GoldReward&) const = default;
};
GoldReward ParseGoldReward(std::string_view text);

struct PropReward {
    std::int32_t id = 0;
    std::int32_t count = 0;
    bool operator==(const PropReward&) const = default;
};
// The entries with at least an id and a count; entries that grant nothing (count 0 or less) are left
// out.
std::vector<PropReward> ParsePropReward(std::string_view text);

// A whole number at the start of text (spaces around it allowed), or 0; it stops at the int32 limits.
std::int32_t LenientInt(std::string_view text);

}  // namespace quillo
