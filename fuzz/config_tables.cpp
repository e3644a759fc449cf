// Configuration tables and constant files: the first byte picks the reader (every row table, every
// constant holder, or one constant value), the rest is the file. A file is read or refused with an error;
// nothing throws or aborts.

#include <cstdint>
#include <string_view>

#include "economy/ConfigManager.h"

using namespace quillo;

namespace {

template <class T>
void Table(std::string_view text) {
    std::vector<std::string> notices;
    auto rows = ConfigManager::ParseTable<T>(text, T::kResourcePath, &notices);
    if (!rows && rows.error().empty()) __builtin_trap();
}

template <class Holder>
void Constants(std::string_view text) {
    Holder holder;
    std::vector<std::string> notices;
    (void)ConfigManager::ParseConstText(holder.Fields(), text, Holder::kResourcePath, &notices);
}

void Reflection(std::string_view text) {
    // One field of every kind a constant can have.
    std::int32_t i = 0;
    float f = 0;
    bool b = false;
    IntList list;
    IntMap map;
    IntListMap listMap;
    for (const ConstField& field :
         {ConstField{"i", &i}, ConstField{"f", &f}, ConstField{"b", &b}, ConstField{"l", &list},
          ConstField{"m", &map}, ConstField{"lm", &listMap}})
        (void)ConfigManager::ReflectionSetValue(field, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 11) {
        case 0:
            Table<cfgLevelData>(text);
            break;
        case 1:
            Table<cfgLevelFixed>(text);
            break;
        case 2:
            Table<cfgLevelLoopStage>(text);
            break;
        case 3:
            Table<cfgLevelReward>(text);
            break;
        case 4:
            Table<cfgTrainShow>(text);
            break;
        case 5:
            Table<cfgGuildShow>(text);
            break;
        case 6:
            Table<cfgLevelChest>(text);
            break;
        case 7:
            Constants<ads_const>(text);
            break;
        case 8:
            Constants<base_const>(text);
            break;
        case 9:
            Constants<level_const>(text);
            break;
        default:
            Reflection(text);
            break;
    }
    return 0;
}
