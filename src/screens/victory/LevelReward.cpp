/*
 * Turns the reward table's rows and text cells into amounts that can be granted. Both parsers cut
 * a cell with Split and read the pieces with LenientInt, which reports no errors, so a damaged
 * cell ends as zero or as a shorter list.
 */
#include "screens/victory/LevelReward.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillo {
namespace {

// Gives at least one part, even for empty text, so parts[0] can be read unchecked. The parts are
// views and last only as long as the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::int32_t LenientInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Capping at each digit keeps long numbers from overflowing. The cap is one above the
        // int32 maximum so that -2147483648 can still be reached.
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'),
                                       std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    }
    if (!digits) return 0;
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

const cfgLevelReward* FindLevelReward(const std::vector<cfgLevelReward>& table, std::int32_t level) {
    for (const cfgLevelReward& row : table)
        if (row.LevelId == level) return &row;
    // The pointer leads into the table, so the table must outlive it.
    return table.empty() ? nullptr : &table.front();
}

GoldReward ParseGoldReward(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, ',');
    const std::int32_t a = std::max(0, LenientInt(parts[0]));
    if (parts.size() < 2) return {a, a};
    const std::int32_t b = std::max(0, LenientInt(parts[1]));
    // Order does not matter: "30,10" gives 10 to 30, and "5,-2" gives 0 to 5.
    return {std::min(a, b), std::max(a, b)};
}

std::vector<PropReward> ParsePropReward(std::string_view text) {
    std::vector<PropReward> rewards;
    if (text.empty()) return rewards;
    for (std::string_view entry : Split(text, '|')) {
        const std::vector<std::string_view> pieces = Split(entry, ':');
        // From "3:2|1|4:0" only the first entry is kept: the second has no count, the third grants
        // nothing.
        if (pieces.size() < 2) continue;
        const PropReward reward{LenientInt(pieces[0]), LenientInt(pieces[1])};
        if (reward.count > 0) rewards.push_back(reward);
    }
    return rewards;
}

}  // namespace quillo
