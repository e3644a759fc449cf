#pragma once
// A named field of a constant holder, for filling holders from constant files by key.

#include <cstdint>
#include <map>
#include <string_view>
#include <variant>
#include <vector>

namespace quillo {

using IntList = std::vector<std::int32_t>;
using IntMap = std::map<std::int32_t, std::int32_t>;
using IntListMap = std::map<std::int32_t, IntList>;

struct ConstField {
    std::string_view name;  // the key in the constant file, case-sensitive
    std::variant<std::int32_t*, float*, bool*, IntList*, IntMap*, IntListMap*> target;
};

}  // namespace quillo
