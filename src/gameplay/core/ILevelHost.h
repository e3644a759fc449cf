#pragma once
// What the board model asks of the game around it: the current tool mode and sound. The game
// controller implements it and hands it to its Level; without a host the model assumes the Laying
// mode and stays silent.

#include <string_view>

#include "gameplay/core/OperatingStatus.h"

namespace quillo {

class ILevelHost {
public:
    virtual ~ILevelHost() = default;
    virtual OperatingStatus CurrentOperatingStatus() const = 0;
    // Plays a one-shot sound clip by name ("RailPaved", "Shovel", "RailSwitch").
    virtual void PlaySound(std::string_view clip) = 0;
};

}  // namespace quillo
