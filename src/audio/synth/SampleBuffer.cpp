/*
 * Sums sounds as doubles in two channels of equal length and settles the level only in ToPcm,
 * which measures the peak and scales both channels by one gain. Add can therefore go past full
 * scale without clipping.
 */
#include "audio/synth/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/synth/Oscillator.h"

namespace quillo::synth {

SampleBuffer::SampleBuffer(double seconds) {
    const auto n = static_cast<size_t>(std::max(0.0, std::round(seconds * kSampleRate)));
    _left.assign(n, 0.0);
    _right.assign(n, 0.0);
}

double SampleBuffer::seconds() const {
    return static_cast<double>(frames()) / kSampleRate;
}

SampleBuffer::Gains SampleBuffer::PanGains(double pan) {
    // Pan becomes an angle from 0 to a quarter turn; the centre gives both sides about 0.707, and
    // the squared gains sum to 1.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

void SampleBuffer::Add(size_t i, double value, Gains gains) {
    // An empty looping buffer would otherwise reach the modulo below with a divisor of zero.
    if (_left.empty()) return;
    if (i >= _left.size()) {
        if (!_looping) return;
        i %= _left.size();
    }
    _left[i] += value * gains.left;
    _right[i] += value * gains.right;
}

double SampleBuffer::Peak() const {
    double peak = 0.0;
    for (size_t i = 0; i < _left.size(); ++i)
        peak = std::max({peak, std::abs(_left[i]), std::abs(_right[i])});
    return peak;
}

platform::PcmClip SampleBuffer::ToPcm(double peak) const {
    platform::PcmClip clip;
    clip.samples.resize(_left.size() * 2);
    const double current = Peak();
    // With a current peak of 2.0 and a target of 0.5 the gain is 8191.75, which puts the loudest
    // sample at 16384.
    const double gain = current > 0.0 ? std::clamp(peak, 0.0, 1.0) * 32767.0 / current : 0.0;
    const auto quantise = [gain](double v) {
        return static_cast<int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L));
    };
    for (size_t i = 0; i < _left.size(); ++i) {
        clip.samples[2 * i] = quantise(_left[i]);
        clip.samples[2 * i + 1] = quantise(_right[i]);
    }
    return clip;
}

}  // namespace quillo::synth
