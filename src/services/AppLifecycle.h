#pragma once
// The app going to the background (the window minimised or hidden) and coming back, for the services
// that care: the rewarded advert's countdown stands still, the reminders are scheduled and cleared.

#include <functional>
#include <vector>

namespace quillo {

class AppLifecycle {
public:
    static AppLifecycle& Instance();

    // Called by the app's window layer.
    void OnApplicationPause(bool paused);
    bool paused() const { return _paused; }

    // Listeners are called in the order they were added.
    void Listen(std::function<void(bool paused)> listener) { _listeners.push_back(std::move(listener)); }

private:
    bool _paused = false;
    std::vector<std::function<void(bool)>> _listeners;
};

}  // namespace quillo
