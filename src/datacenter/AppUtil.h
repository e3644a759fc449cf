#pragma once
// The data library's link to the app's life cycle: listeners of the pause, focus and quit
// notifications, and a delayed-call scheduler of its own for the store's timed flush. The app (or the
// platform's life-cycle relay) reports the notifications through ApplicationPause, ApplicationFocus and
// ApplicationQuit; they arrive on the main thread. One per game context.

#include <functional>
#include <utility>
#include <vector>

namespace quillo {

class DelayCallBack;

class AppUtil {
public:
    AppUtil() = default;
    AppUtil(const AppUtil&) = delete;
    AppUtil& operator=(const AppUtil&) = delete;

    // Adds a listener of the pause notification (true: the app goes to the background); returns its
    // id for RemoveAppPause.
    static int OnAppPause(std::function<void(bool paused)> listener);
    static void RemoveAppPause(int id);
    static int OnAppFocus(std::function<void(bool focused)> listener);
    static void RemoveAppFocus(int id);
    static int OnAppQuit(std::function<void()> listener);
    static void RemoveAppQuit(int id);

    // Notifications, delivered to the listeners in the order they were added. A listener added or
    // removed during a delivery takes effect from the next one.
    static void ApplicationPause(bool paused);
    static void ApplicationFocus(bool focused);
    static void ApplicationQuit();

    // The library's own delayed-call scheduler, made on first use.
    static quillo::DelayCallBack& DelayCallBack();

private:
    static AppUtil& Self();
    template <class F>
    struct Listeners {
        std::vector<std::pair<int, F>> entries;
        int Add(F listener, int& lastId) {
            entries.emplace_back(++lastId, std::move(listener));
            return lastId;
        }
        void Remove(int id) {
            std::erase_if(entries, [id](const auto& e) { return e.first == id; });
        }
    };

    Listeners<std::function<void(bool)>> _pause;
    Listeners<std::function<void(bool)>> _focus;
    Listeners<std::function<void()>> _quit;
    int _lastId = 0;
    quillo::DelayCallBack* _delayCallBack = nullptr;
};

}  // namespace quillo
