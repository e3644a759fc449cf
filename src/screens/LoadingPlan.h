#pragma once
// What the loading screen runs, filled by the program before the screen opens (a test fills fakes).
// The screen keeps the order and the pacing: the records and analytics when it starts, the
// configuration check beside the 3-second counter, then one step a frame, the player's data, and the
// switch to the main screen. Every hook may be left empty.

#include <functional>
#include <vector>

namespace quillo::platform {
class Clock;
}

namespace quillo {

struct LoadingPlan {
    using Step = std::function<void()>;

    Step initRecords;    // creates the player records (not yet loaded)
    Step initAnalytics;  // the analytics facade
    // Start steps (the SDKs and adverts, the configuration tables, ...) and end steps (audio, the
    // chapter data, the daily login), one a frame.
    std::vector<Step> startSteps;
    std::vector<Step> endSteps;
    Step loadData;  // loads every player record from the store
    // Starts the remote configuration check; finish is called once when it ends, successful or not.
    // Empty: there is no check, and loading starts on the next frame.
    std::function<void(std::function<void()> finish)> checkVersion;
    // Stops a check still running when the counter runs out (its later end is ignored anyway).
    Step abandonCheck;
    // Switches to the next screen once every step ran.
    Step loaded;
    // The counter's clock: real seconds, whatever the frames' steps were. Null: the runtime's clock.
    const platform::Clock* realClock = nullptr;
};

}  // namespace quillo
