#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// Tutorial settings of one fixed level.
struct cfgGuildShow {
    static constexpr std::string_view kResourcePath = "Json/cfgGuildShow";

    std::int32_t LevelNum = 0;
    std::int32_t GetGuideStatus = 0;  // 1 = the level has a tutorial
    std::int32_t PropTap = 0;         // 1 = highlight the tool button named by PropType
    std::int32_t PropType = 0;        // SuperTrack 0, ReduceTrack 1, UsingTrack 2
    std::string MapSlide;             // drag gesture cells "x,y|x,y|..."
    std::string MapTap;               // tap gesture cells, used when MapSlide is empty

    bool operator==(const cfgGuildShow&) const = default;
};

}  // namespace quillo
