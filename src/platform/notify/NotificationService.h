#pragma once
// The desktop's notification service as the game uses it: show one notification now, and hear when the
// player picks its "Play" action. Delivery is asynchronous and never blocks a frame; Poll() runs the
// replies on the main thread. A fake records for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillo::platform {

struct DesktopNotification {
    std::int32_t id = 0;
    std::string title;
    std::string body;
    std::string channel;    // "GameChannel"
    std::string largeIcon;  // an icon name, or "_no"
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void Show(const DesktopNotification& notification) = 0;
    // Takes down every notification this run showed.
    virtual void CloseAll() = 0;
    // Runs what has arrived (replies, actions); called once a frame.
    virtual void Poll() = 0;

    // The player picked "Play" on the notification with this id.
    std::function<void(std::int32_t id)> onPlay;
};

// org.freedesktop.Notifications on the session bus, through GDBus: app name "Quillo", a "Play" action,
// the channel as the hint "x-quillo-channel", a 2 s time-out on every call. Without a session bus (or
// with no notification server) it logs that once and shows nothing. Actions are taken only from the
// current owner of org.freedesktop.Notifications, and only for notifications this run showed.
std::unique_ptr<INotificationService> CreateDesktopNotificationService();

}  // namespace quillo::platform
