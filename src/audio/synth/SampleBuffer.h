#pragma once
// A stereo mixing buffer of doubles, into which notes and hits are added, then turned into the
// mixer's 16-bit clip at a chosen peak level.

#include <cstddef>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace quillo::synth {

class SampleBuffer {
public:
    explicit SampleBuffer(double seconds = 0.0);

    size_t frames() const { return _left.size(); }
    double seconds() const;
    // Adds one frame of sound at frame index i. pan runs from -1 (left) to 1 (right), equal-power.
    // In a looping buffer a frame past the end wraps to the start (so tails cross the loop point);
    // otherwise it is dropped.
    void Add(size_t i, double value, double pan = 0.0) { Add(i, value, PanGains(pan)); }
    struct Gains {
        double left;
        double right;
    };
    static Gains PanGains(double pan);
    void Add(size_t i, double value, Gains gains);
    void SetLooping(bool looping) { _looping = looping; }
    bool looping() const { return _looping; }

    double Peak() const;
    // Scales to peak (0…1 of full scale; a silent buffer stays silent) and rounds to 16 bits.
    platform::PcmClip ToPcm(double peak) const;

private:
    std::vector<double> _left;
    std::vector<double> _right;
    bool _looping = false;
};

}  // namespace quillo::synth
