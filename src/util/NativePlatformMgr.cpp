/*
 * Connects the game and the app's native layer through callbacks kept in one NativeBridge in the
 * game context. The setters replace what was stored before, and Quit and ReportTrackingPermission
 * call it.
 */
#include "util/NativePlatformMgr.h"

#include "platform/Log.h"
#include "util/GameContext.h"

namespace quillo {
namespace {
struct NativeBridge {
    bool initialized = false;
    std::function<void()> quit;
    std::function<void(const std::string&)> trackingPermission;
};

NativeBridge& Bridge() {
    return GameContext::Current().Get<NativeBridge>();
}
}  // namespace

void Helper::Init() {
    Bridge().initialized = true;
}

bool Helper::IsInitialized() {
    return Bridge().initialized;
}

void Helper::Quit() {
    NativeBridge& bridge = Bridge();
    // Calling an empty std::function would throw, so this case ends with the warning.
    if (!bridge.quit) {
        platform::Log::Warning("Helper.Quit: the app installed no quit handler");
        return;
    }
    // A copy: the handler may replace itself while it runs.
    std::function<void()> quit = bridge.quit;
    quit();
}

void Helper::SetQuitHandler(std::function<void()> handler) {
    Bridge().quit = std::move(handler);
}

void Helper::SetTrackingPermissionCallback(std::function<void(const std::string&)> callback) {
    Bridge().trackingPermission = std::move(callback);
}

void Helper::ReportTrackingPermission(std::string_view state) {
    // Copied for the same reason as in Quit. A state reported while no callback is set is dropped,
    // not kept for later.
    std::function<void(const std::string&)> callback = Bridge().trackingPermission;
    if (callback) callback(std::string(state));
}

}  // namespace quillo
