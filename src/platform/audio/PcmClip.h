#pragma once
// A sound clip as the mixer plays it: signed 16-bit samples, two channels interleaved (left, right),
// 44 100 frames a second. Synthesised clips and decoded files both end up in this form.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo::platform {

struct PcmClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::vector<int16_t> samples;  // L, R, L, R, ...

    size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
};

}  // namespace quillo::platform
