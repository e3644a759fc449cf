// Scenery files: any text is either refused with an error or gives a scenery inside the editor's grid.

#include <cstdint>
#include <string_view>

#include "gameplay/core/ReadLevelData.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto scene = ReadLevelData::ParseScene(text, "fuzz");
    if (!scene) {
        if (scene.error().empty()) __builtin_trap();
        return 0;
    }
    const SceneInfo& info = scene.value();
    if (info.MapX < 1 || info.MapY < 1 || info.MapX > ReadLevelData::kMaxSceneSide ||
        info.MapY > ReadLevelData::kMaxSceneSide)
        __builtin_trap();
    for (const auto& item : info.SceneObjects)
        if (item.Position.x < 0 || item.Position.y < 0 || item.Position.x >= info.MapX ||
            item.Position.y >= info.MapY)
            __builtin_trap();
    return 0;
}
