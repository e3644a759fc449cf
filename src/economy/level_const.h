#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/ConstField.h"

namespace quillo {

// Prop prices and endless chapters, from "Json/Const/level_const".
struct level_const {
    static constexpr std::string_view kResourcePath = "Json/Const/level_const";

    IntListMap PropGoldBuyData;  // prop id -> [gold price, props bought]
    bool EndlessChapterStatus = false;
    std::int32_t EndlessChapterUnlockShowUpLimit = 0;
    std::int32_t EndlessChapterLevelShowLimit = 0;  // endless levels per endless chapter

    static level_const& Instance();
    static bool Deserialize();

    std::vector<ConstField> Fields() {
        return {
            {"PropGoldBuyData", &PropGoldBuyData},
            {"EndlessChapterStatus", &EndlessChapterStatus},
            {"EndlessChapterUnlockShowUpLimit", &EndlessChapterUnlockShowUpLimit},
            {"EndlessChapterLevelShowLimit", &EndlessChapterLevelShowLimit},
        };
    }
};

}  // namespace quillo
