#pragma once

#include <cstdint>

namespace quillo {

// What a piece does besides carrying cars.
enum class TrackFunctionType : std::int32_t {
    Normal = 0,
    Button = 1,       // a car passing over it sends a colour signal
    Tunnel = 2,       // a car entering it reappears at the other tunnel of the same colour
    Railing = 3,      // a barrier that blocks cars while closed
    ChangeTrack = 4,  // a junction that switches when a signal of its colour arrives
};

}  // namespace quillo
