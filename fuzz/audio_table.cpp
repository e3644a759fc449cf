// The audio table, as an update may deliver it: any text gives entries whose values are in range and
// whose clip paths stay inside the assets, or problems; nothing throws or aborts.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "audio/AudioTable.h"
#include "platform/SafePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quillo::AudioTable table = quillo::ParseAudioTable(text);
    for (const auto& [key, info] : table.entries) {
        if (!(info.volume >= 0.0f && info.volume <= 1.0f)) __builtin_trap();
        if (!(info.interval >= 0.0f) || !std::isfinite(info.interval)) __builtin_trap();
        if (info.file.empty() || info.file.front() == '/' || !quillo::platform::IsSafeRelativePath(info.file))
            __builtin_trap();
    }
    return 0;
}
