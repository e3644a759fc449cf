#pragma once

#include <cstdint>

namespace quillo {

// The player's tool mode while a level is played.
enum class OperatingStatus : std::int32_t {
    Laying = 0,     // a drag lays ordinary pieces from the level's budget
    Delete = 1,     // taps and drags remove pieces
    UsingProp = 2,  // a drag lays pieces from the extra-track prop supply
    Win = 3,        // the level is won
};

}  // namespace quillo
