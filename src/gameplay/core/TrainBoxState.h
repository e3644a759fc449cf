#pragma once

#include <cstdint>

namespace quillo {

// Where a train car is in its run.
enum class TrainBoxState : std::int32_t {
    None = 0,           // before the run
    Moving = 1,         // running
    Pause = 2,          // waiting at a closed railing
    WillCollision = 3,  // never entered; a stop for a car in this state is ignored
    Collision = 4,      // crashed, or reached the engine out of turn
    NoTrack = 5,        // no piece ahead; stopped for good
    Achieve = 6,        // in the engine
};

}  // namespace quillo
