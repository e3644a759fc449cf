// The browser has no session bus to carry a notification: reminders stay in notifications.json, and the
// first one asked for says so.
#include "platform/Log.h"
#include "platform/notify/NotificationService.h"

namespace quillo::platform {
namespace {

class NoNotificationService final : public INotificationService {
public:
    void Show(const DesktopNotification&) override {
        if (_warned) return;
        _warned = true;
        Log::Warning("notifications: the browser build shows no desktop notifications");
    }
    void CloseAll() override {}
    void Poll() override {}

private:
    bool _warned = false;
};

}  // namespace

std::unique_ptr<INotificationService> CreateDesktopNotificationService() {
    return std::make_unique<NoNotificationService>();
}

}  // namespace quillo::platform
