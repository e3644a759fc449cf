#pragma once
// Small helpers the renderers share: folding values into a change signature, and colour bytes.

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quillo::platform::render {

// Folds v into h; good enough to notice that a picture changed.
inline uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

inline uint64_t MixFloats(uint64_t h, const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &f[i], sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

inline uint8_t ToByte(float v) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped, so never negative; adding a half rounds.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace quillo::platform::render
