#pragma once
// The game's random numbers: one generator per game context, seedable so that a test or a replay
// draws the same sequence every time.

#include <cstdint>
#include <random>

namespace quillo {

class GameRandom {
public:
    GameRandom() : _engine(std::random_device{}()) {}

    // The context's generator.
    static GameRandom& Current();

    void Seed(uint32_t seed) { _engine.seed(seed); }
    // A whole number in [min, max], both included; min when max < min.
    int64_t Range(int64_t min, int64_t max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int64_t>(min, max)(_engine);
    }
    // A number in [min, max); min when max <= min.
    double RangeReal(double min, double max) {
        if (!(max > min)) return min;
        double r = std::uniform_real_distribution<double>(min, max)(_engine);
        return r < max ? r : min;  // the distribution may round up to max
    }
    std::mt19937& engine() { return _engine; }

private:
    std::mt19937 _engine;
};

}  // namespace quillo
