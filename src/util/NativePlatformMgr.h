#pragma once
// The bridge to the app's native layer. On the desktop the native layer is the app itself: it installs
// a quit handler (closing the window and leaving the main loop) and may report a tracking-permission
// state; nothing asks the user for tracking permission there, so nothing is reported unless the app
// does so.

#include <functional>
#include <string>
#include <string_view>

namespace quillo {

class Helper {
public:
    // Creates the bridge once; later calls do nothing.
    static void Init();
    static bool IsInitialized();

    // Asks the app to quit, through the handler the app installed; without one a warning is logged.
    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);

    // The game's callback for the tracking-permission state text.
    static void SetTrackingPermissionCallback(std::function<void(const std::string&)> callback);
    // The native layer reports the state; it reaches the callback if one is set.
    static void ReportTrackingPermission(std::string_view state);
};

class NativePlatformMgr {
public:
    static void Init() { Helper::Init(); }
};

}  // namespace quillo
