/*
 * Installs the update settings and drives one update to its end or to a real-time limit by running
 * frames, which the update needs because its file work is picked up by a frame step.
 */
#include "net/UpdateRun.h"

#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "platform/net/HttpClient.h"
#include "util/GameContext.h"

namespace quillo {

void UseUpdateSettings(const UpdateSettings& settings) {
    UpdateSettings::Current() = settings;
    auto& http = GameContext::Current().Runtime().http();
    // Changes a copy of the client's settings, so the others keep their values.
    platform::net::HttpClientSettings client = http.settings();
    client.extraCaFile = settings.caFile;
    http.SetSettings(client);
}

UpdateWait RunUpdate(UpdateVersion& update, const platform::Clock& realClock, double limitSeconds,
                     const std::function<void()>& frame) {
    UpdateWait wait;
    bool finished = false;
    // Set before CheckVersion, which may finish within the call; the loop then runs no frame.
    update.func_finish = [&finished] { finished = true; };
    const double start = realClock.RealtimeSinceStartup();
    update.CheckVersion();
    while (!finished) {
        if (limitSeconds > 0 && realClock.RealtimeSinceStartup() - start >= limitSeconds) break;
        frame();
    }
    // The handler refers to a local variable, so it must not outlive this call.
    update.func_finish = nullptr;
    wait.finished = finished;
    wait.seconds = realClock.RealtimeSinceStartup() - start;
    return wait;
}

}  // namespace quillo
