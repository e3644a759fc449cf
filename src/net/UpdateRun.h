#pragma once
// One update run as the game's start-up and the quillo-config tool do it: the settings installed in
// the context (and the extra CA handed to the HTTP client), then frames until the update finished or
// a real-time limit passed. The update goes on after the limit; its files then count from the next start.

#include <functional>

#include "net/UpdateSettings.h"
#include "net/UpdateVersion.h"

namespace quillo::platform {
class Clock;
}

namespace quillo {

void UseUpdateSettings(const UpdateSettings& settings);

struct UpdateWait {
    bool finished = false;  // func_finish ran within the limit
    double seconds = 0.0;   // real time from the start to the end of the wait
};

// Starts the update and calls frame() until it finished or limitSeconds (0: no limit) of realClock's
// time passed. func_finish is the update's until then and cleared afterwards, so a later end calls
// nothing.
UpdateWait RunUpdate(UpdateVersion& update, const platform::Clock& realClock, double limitSeconds,
                     const std::function<void()>& frame);

}  // namespace quillo
