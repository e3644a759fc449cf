// The reminders: scheduled from the table when the window goes away, in local time across daylight
// saving, written to notifications.json, delivered over a private session bus to a notification server
// of the test's own, cleared when the window returns, and the "Play" action counted as a start from a
// notification.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "offers/OfferFixture.h"
#include "platform/Clock.h"
#include "platform/notify/NotificationService.h"
#include "services/AppLifecycle.h"
#include "services/LogEvent.h"
#include "services/LogEventLogin.h"
#include "services/NotificationMessageManager.h"
#include "services/NotificationTime.h"
#include "services/RecordingAnalytics.h"
#include "support/SessionBus.h"
#include "support/ZoneScope.h"

namespace quillo::test {
namespace {

// Unix milliseconds of a UTC reading.
std::int64_t Utc(int y, int mo, int d, int h, int mi = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return static_cast<std::int64_t>(timegm(&t)) * 1000;
}

class RecordingNotifications final : public platform::INotificationService {
public:
    void Show(const platform::DesktopNotification& n) override { shown.push_back(n); }
    void CloseAll() override { ++closeAll; }
    void Poll() override {}
    std::vector<platform::DesktopNotification> shown;
    int closeAll = 0;
};

// The schedule table the tests put in the local data folder (the shipped messages give the texts).
constexpr const char* kTable = R"([
  {"id": 1, "groupId": 2, "isRepeat": true, "repeatHour": 24, "startDayMin": 1200},
  {"id": 2, "groupId": 2, "startDayMin": 1140},
  {"id": 3, "groupId": 1, "delayMin": 60, "startDayMin": 600},
  {"id": 4, "groupId": 3, "date": "2026-03-29 12:00:00"},
  {"id": 5, "groupId": 3, "date": "2026-03-01 12:00:00"},
  {"id": 6, "groupId": 3, "date": "2026-02-30 10:00:00"},
  {"id": 7, "groupId": 1, "isRepeat": true, "repeatHour": 0, "delayMin": 5},
  {"id": 8, "groupId": 99, "delayMin": 5},
  {"id": "nine", "groupId": 1}
])";

class NotificationTest : public OfferFixture {
protected:
    NotificationTest() {
        LogEvent::Instance().SetRecorder(recorder);
        std::filesystem::create_directories(data / "1.0.0/Json/Other");
        std::ofstream(data / "1.0.0/Json/Other/cfgNotification.json") << kTable;
        // Saturday 28 March 2026, 21:00 in Berlin (CET); summer time begins that night at 02:00.
        runtime().manualClock()->SetUnixMillis(Utc(2026, 3, 28, 20));
    }
    void Install(std::unique_ptr<platform::INotificationService> service) {
        InstallNotifications(context, std::move(service));
        manager().raiseWindow = [this] { ++raised; };
    }
    NotificationMessageManager& manager() { return NotificationMessageManager::Instance(); }
    const PendingNotification* Pending(std::int32_t id) {
        for (const PendingNotification& p : manager().Pending())
            if (p.notification.id == id) return &p;
        return nullptr;
    }
    nlohmann::json File() {
        std::ifstream in(data / NotificationMessageManager::kFileName);
        return nlohmann::json::parse(in, nullptr, false);
    }
    bool Logged(const std::string& part) const {
        for (const std::string& t : capture.Texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    void Minimise() { AppLifecycle::Instance().OnApplicationPause(true); }
    void Restore() { AppLifecycle::Instance().OnApplicationPause(false); }

    ZoneScope zone{"Europe/Berlin"};
    LogCapture capture{runtime().log()};
    std::shared_ptr<RecordingAnalytics> recorder = std::make_shared<RecordingAnalytics>();
    int raised = 0;
};

TEST_F(NotificationTest, GoingAwaySchedulesTheTableInLocalTimeAcrossDaylightSaving) {
    auto service = std::make_unique<RecordingNotifications>();
    Install(std::move(service));
    EXPECT_TRUE(manager().Pending().empty());
    Minimise();
    struct Case {
        std::int32_t id;
        std::optional<std::int64_t> due;
        std::int32_t repeatHours;
    };
    const Case cases[] = {
        {1, Utc(2026, 3, 29, 18), 24},    // 20:00 summer time the next day (not 19:00 UTC)
        {2, Utc(2026, 3, 29, 17), 0},     // 19:00 has passed today: tomorrow's 19:00
        {3, Utc(2026, 3, 28, 21), 0},     // the delay wins over the daily minute
        {4, Utc(2026, 3, 29, 10), 0},     // a fixed date, read as summer time
        {5, std::nullopt, 0},             // a fixed date in the past
        {6, std::nullopt, 0},             // 30 February: skipped and logged
        {7, Utc(2026, 3, 28, 20, 5), 0},  // repeating every 0 hours: once, logged
        {8, std::nullopt, 0},             // a group without texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const PendingNotification* p = Pending(c.id);
        ASSERT_EQ(p != nullptr, c.due.has_value());
        if (!p) continue;
        EXPECT_EQ(p->dueUnixMillis, *c.due) << LocalStamp(p->dueUnixMillis);
        EXPECT_EQ(p->repeatHours, c.repeatHours);
        EXPECT_EQ(p->notification.channel, "GameChannel");
        EXPECT_FALSE(p->notification.title.empty());
        EXPECT_EQ(p->notification.largeIcon, "_no");
    }
    EXPECT_EQ(manager().Pending().size(), 5u);
    EXPECT_TRUE(Logged("2026-02-30"));
    EXPECT_TRUE(Logged("repeats every 0 hours"));
    EXPECT_TRUE(Logged("entry 8 is malformed"));
    // The pending set as written for a person to look at.
    const nlohmann::json file = File();
    ASSERT_TRUE(file.is_object());
    ASSERT_EQ(file["pending"].size(), 5u);
    EXPECT_EQ(file["pending"][0]["due"], "2026-03-29T20:00:00+02:00");
    EXPECT_EQ(file["pending"][0]["repeatHours"], 24);
}

TEST_F(NotificationTest, ADailyRepeatKeepsItsLocalHourOverTheChange) {
    auto owned = std::make_unique<RecordingNotifications>();
    RecordingNotifications* service = owned.get();
    Install(std::move(owned));
    Minimise();
    platform::ManualClock& clock = *runtime().manualClock();
    clock.SetUnixMillis(Utc(2026, 3, 29, 18));
    Step();
    const PendingNotification* daily = Pending(1);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->dueUnixMillis, Utc(2026, 3, 30, 18));  // 20:00 again, not 21:00
    int dailyShown = 0;
    for (const auto& n : service->shown)
        if (n.id == 1) ++dailyShown;
    EXPECT_EQ(dailyShown, 1);
}

TEST_F(NotificationTest, ReturningClearsOnTheNextFrameAndAClearNeverEatsANewSchedule) {
    auto owned = std::make_unique<RecordingNotifications>();
    RecordingNotifications* service = owned.get();
    Install(std::move(owned));
    Minimise();
    ASSERT_FALSE(manager().Pending().empty());
    // Away twice without coming back: still one set.
    const std::size_t count = manager().Pending().size();
    manager().SetAllNotificationMessage();
    EXPECT_EQ(manager().Pending().size(), count);

    Restore();
    EXPECT_EQ(manager().Pending().size(), count) << "the clear runs one frame later";
    // Away again within the same frame: the waiting clear runs first, then the fresh schedule.
    Minimise();
    Step();
    EXPECT_EQ(manager().Pending().size(), count);
    EXPECT_TRUE(manager().isSetNotification());

    Restore();
    Step();
    EXPECT_TRUE(manager().Pending().empty());
    EXPECT_FALSE(manager().isSetNotification());
    EXPECT_GE(service->closeAll, 1);
    EXPECT_TRUE(File()["pending"].empty());
}

TEST_F(NotificationTest, WithNoSessionBusTheFileIsStillWrittenAndNothingWaits) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string runtimeDir = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    unsetenv("XDG_RUNTIME_DIR");
    Install(nullptr);  // the desktop's own service
    Minimise();
    const auto start = std::chrono::steady_clock::now();
    runtime().manualClock()->Advance(3600 * 25);
    Step(3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // A day on, all but the repeating one were delivered (to no one) and left the set.
    ASSERT_EQ(File()["pending"].size(), 1u);
    EXPECT_EQ(File()["pending"][0]["id"], 1);
    int warnings = 0;
    for (const std::string& t : capture.Texts())
        if (t.find("no session bus") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    if (!runtimeDir.empty()) setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
}

// The same on a real bus: a private dbus-daemon and the test's notification server.
class NotificationBusTest : public NotificationTest {
protected:
    // Frames (and the server's side) until pred holds, for at most 2 s of real time.
    bool WaitFor(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            bus.Pump();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    SessionBus bus;
};

TEST_F(NotificationBusTest, OneNotifyWhenOneFallsDueAndPlayRaisesTheWindowAndCountsAsPush) {
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    Install(nullptr);
    Minimise();
    // Five minutes on: entry 7 falls due, nothing else.
    runtime().manualClock()->Advance(5 * 60);
    ASSERT_TRUE(WaitFor([&] { return !bus.notifies.empty(); }));
    for (int i = 0; i < 20; ++i) {
        Step();
        bus.Pump();
    }
    ASSERT_EQ(bus.notifies.size(), 1u);
    const SessionBus::Notify& n = bus.notifies[0];
    EXPECT_EQ(n.appName, "Quillo");
    EXPECT_EQ(n.channel, "GameChannel");
    EXPECT_EQ(n.actions, (std::vector<std::string>{"play", "Play"}));
    EXPECT_FALSE(n.summary.empty());
    EXPECT_EQ(Pending(7), nullptr);

    // Another client of the bus, and someone else's notification id: neither raises the window; ours
    // from the notification server does.
    bus.InvokeAsStranger(n.id, "play");
    bus.Invoke(n.id + 100, "play");
    for (int i = 0; i < 20; ++i) {
        Step();
        bus.Pump();
    }
    EXPECT_EQ(raised, 0);
    bus.Invoke(n.id, "play");
    ASSERT_TRUE(WaitFor([&] { return raised > 0; }));
    EXPECT_EQ(raised, 1);
    Restore();
    Step();
    EXPECT_EQ(manager().sEnterType(), "push");
    EXPECT_TRUE(manager().Pending().empty());
    ASSERT_TRUE(WaitFor([&] { return !bus.closed.empty(); }));
    EXPECT_EQ(File()["lastResponded"], 7);

    // The next start of the game on this data folder reports it came from a notification; the one after
    // that is an ordinary start again.
    for (const char* expected : {"push", "app"}) {
        SCOPED_TRACE(expected);
        GameContext next(MakeRuntime(data.path()));
        DB::Init();
        DataManager::I().LoadData();
        auto seen = std::make_shared<RecordingAnalytics>();
        LogEvent::Instance().SetRecorder(seen);
        InstallNotifications(next, std::make_unique<RecordingNotifications>());
        LogEventLogin::Init();
        const AnalyticsEvent* login = seen->Last(AnalyticsStream::Product, "Start_Login");
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(std::get<std::string>(*login->Find("LogType")), expected);
    }
}

}  // namespace
}  // namespace quillo::test
