#pragma once
// The game's reminders. When the app goes to the background every entry of the schedule table
// ("Json/Other/cfgNotification") gets one of its group's texts ("Json/Other/cfgNotificationMessage",
// picked at random) and a delivery time; when it comes back they are all cleared (one frame later), so
// none is pending while the game is in the foreground. While pending they are written to
// <data>/notifications.json; one that falls due goes to the desktop's notification service, and its
// "Play" action raises the window and counts the next start as one from a notification ("push").
//
// Delivery times: a fixed `date` when it is still ahead; else `delayMin` minutes from going to the
// background; else the local time `startDayMin` minutes into today, or tomorrow when that has passed.
// A repeating entry comes back every `repeatHour` hours of local clock time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify/NotificationService.h"

namespace quillo {

class GameContext;

struct NotificationCfg {
    std::int32_t id = 0;
    std::int32_t groupId = 0;
    bool isRepeat = false;
    std::int32_t repeatHour = 0;
    std::string date;  // empty: none
    std::int32_t delayMin = 0;
    std::int32_t startDayMin = 0;
};

struct NotificationMessageCfg {
    std::int32_t id = 0;
    std::int32_t groupId = 0;
    std::string titleLang, messageLang;
    std::string titleLangIOS, messageLangIOS;  // not used on the desktop
    std::string bg, bgIOS;

    // The localised texts, looked up on first use.
    const std::string& title();
    const std::string& message();
    const std::string& getBg() const { return bg; }

private:
    std::optional<std::string> _title, _message;
};

struct PendingNotification {
    platform::DesktopNotification notification;
    std::int32_t badge = 1;
    bool autoCancel = true;
    std::int64_t dueUnixMillis = 0;
    std::int32_t repeatHours = 0;  // 0: once
};

class NotificationMessageManager {
public:
    static constexpr const char* ChannelId = "GameChannel";
    static constexpr const char* TAG = "Notification";
    static constexpr const char* kFileName = "notifications.json";

    static NotificationMessageManager& Instance();

    NotificationMessageManager() = default;
    ~NotificationMessageManager();
    NotificationMessageManager(const NotificationMessageManager&) = delete;
    NotificationMessageManager& operator=(const NotificationMessageManager&) = delete;
    NotificationMessageManager(NotificationMessageManager&&) = delete;

    // Loads the tables, works out how this start began, and runs once a frame from now on.
    void Start(GameContext& context, std::unique_ptr<platform::INotificationService> service);

    void OnApplicationPause(bool paused);

    // Called once a frame: the clearing asked for, then delivery of what fell due.
    void Update();

    void GetLastNotification();
    void SetAllNotificationMessage();
    // Clears on the next frame.
    void CleanNotification() { _clearPending = true; }

    bool isSetNotification() const { return _isSetNotification; }
    const std::vector<PendingNotification>& Pending() const { return _pending; }
    const std::string& sEnterType() const;

    // Raises the game's window (set by the app).
    std::function<void()> raiseWindow;

private:
    void RunClear();
    void Deliver(std::int64_t now);
    void OnPlay(std::int32_t id);
    void WriteFile();
    void ReadFile();

    GameContext* _context = nullptr;
    std::unique_ptr<platform::INotificationService> _service;
    std::vector<NotificationCfg> _cfgs;
    std::vector<NotificationMessageCfg> _msgs;
    std::vector<PendingNotification> _pending;
    bool _isSetNotification = false;
    bool _clearPending = false;
    std::optional<std::int32_t> _respondedThisRun;  // the Play action, for the return to the foreground
    std::optional<std::int32_t> _respondedStored;   // kept in the file for the next start
    int _step = 0;
};

// Reads the two tables; a malformed entry is skipped and logged, a missing table is empty.
std::vector<NotificationCfg> LoadNotificationCfgs();
std::vector<NotificationMessageCfg> LoadNotificationMessages();

// Starts the reminders with the desktop's notification service (or the given one), and hears the app
// go to the background and come back.
void InstallNotifications(GameContext& context,
                          std::unique_ptr<platform::INotificationService> service = nullptr);

}  // namespace quillo
