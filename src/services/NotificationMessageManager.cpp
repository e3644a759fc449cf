/*
 * Schedules reminders when the game is paused and shows them when they fall due. Start loads the
 * two configuration tables, works out whether a notification began this run and adds a late frame
 * step. A pause fills the pending list from the tables, and Update, run by that step, first
 * carries out a waiting clear, then delivers what is due and polls the service. Changes to the
 * pending list or the stored response are written to one file, from which the next start takes
 * only the response.
 */
#include "services/NotificationMessageManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "l10n/Lang.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "res/ResMgrJson.h"
#include "services/AppLifecycle.h"
#include "services/LogEvent.h"
#include "services/LogEventLogin.h"
#include "services/NotificationTime.h"
#include "util/GameContext.h"
#include "util/GameRandom.h"

namespace quillo {
namespace {

using nlohmann::json;

constexpr const char* kScheduleTable = "Json/Other/cfgNotification";
constexpr const char* kMessageTable = "Json/Other/cfgNotificationMessage";

void Warn(const std::string& message) {
    platform::Log::Warning(std::string(NotificationMessageManager::TAG) + ": " + message);
}

// Returns false only for a value of the wrong type. An absent or null key returns true and leaves
// out at its default. Types are not converted: 1 is refused for a bool, and 5.0 for an integer.
template <class T>
bool Read(const json& entry, const char* key, T& out) {
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return true;  // absent: the default
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

// Gives a table only when it is a JSON array, so the loaders can index it without checking again.
std::optional<json> Table(const char* path) {
    std::optional<json> table = LoadJson(path);
    if (!table) return std::nullopt;
    if (!table->is_array()) {
        Warn(std::string(path) + " is not a list; nothing is read from it");
        return std::nullopt;
    }
    return table;
}

}  // namespace

// Looked up on the first call and kept in the entry, so later calls return the same text without
// asking Lang again.
const std::string& NotificationMessageCfg::title() {
    if (!_title) _title = Lang::GetStringLang(titleLang);
    return *_title;
}

const std::string& NotificationMessageCfg::message() {
    if (!_message) _message = Lang::GetStringLang(messageLang);
    return *_message;
}

// Keeps the table's order and drops malformed entries one by one, so a bad entry does not cost the
// rest. A table that cannot be used gives an empty list, and then nothing is scheduled.
std::vector<NotificationCfg> LoadNotificationCfgs() {
    std::vector<NotificationCfg> out;
    const std::optional<json> table = Table(kScheduleTable);
    if (!table) return out;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const json& e = (*table)[i];
        NotificationCfg c;
        // The object test must come first: find on a JSON value that is not an object finds
        // nothing, so each Read would succeed and a stray number would pass as an entry made of
        // defaults.
        const bool ok = e.is_object() && Read(e, "id", c.id) && Read(e, "groupId", c.groupId) &&
                        Read(e, "isRepeat", c.isRepeat) && Read(e, "repeatHour", c.repeatHour) &&
                        Read(e, "date", c.date) && Read(e, "delayMin", c.delayMin) &&
                        Read(e, "startDayMin", c.startDayMin);
        if (!ok) {
            Warn(std::string(kScheduleTable) + " entry " + std::to_string(i) + " is malformed and skipped");
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<NotificationMessageCfg> LoadNotificationMessages() {
    std::vector<NotificationMessageCfg> out;
    const std::optional<json> table = Table(kMessageTable);
    if (!table) return out;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const json& e = (*table)[i];
        NotificationMessageCfg m;
        // The iOS fields are checked like the others, so a wrong type in one of them drops the
        // whole message.
        const bool ok = e.is_object() && Read(e, "id", m.id) && Read(e, "groupId", m.groupId) &&
                        Read(e, "titleLang", m.titleLang) && Read(e, "messageLang", m.messageLang) &&
                        Read(e, "titleLangIOS", m.titleLangIOS) &&
                        Read(e, "messageLangIOS", m.messageLangIOS) && Read(e, "bg", m.bg) &&
                        Read(e, "bgIOS", m.bgIOS);
        if (!ok) {
            Warn(std::string(kMessageTable) + " entry " + std::to_string(i) + " is malformed and skipped");
            continue;
        }
        out.push_back(std::move(m));
    }
    return out;
}

NotificationMessageManager& NotificationMessageManager::Instance() {
    return GameContext::Current().Get<NotificationMessageManager>();
}

// The frame step captures this, so it has to be removed before the manager is gone. The context's
// runtime must still be alive here.
NotificationMessageManager::~NotificationMessageManager() {
    if (_context && _step) _context->Runtime().frameLoop().RemoveStep(_step);
}

// The order matters: ReadFile supplies the stored response, GetLastNotification turns it into the
// entry type, and only then is it reset and the file rewritten without it. The step is added once,
// even if Start runs again.
void NotificationMessageManager::Start(GameContext& context,
                                       std::unique_ptr<platform::INotificationService> service) {
    _context = &context;
    _service = std::move(service);
    if (_service) _service->onPlay = [this](std::int32_t id) { OnPlay(id); };
    _cfgs = LoadNotificationCfgs();
    _msgs = LoadNotificationMessages();
    ReadFile();
    // Whatever a previous run left pending was for the time the game was away; the game is back.
    _pending.clear();
    GetLastNotification();
    // The start has been counted as it began: the next one begins as "app" again.
    _respondedStored.reset();
    WriteFile();
    if (!_step)
        _step = context.Runtime().frameLoop().AddStep(platform::FramePhase::Late, "notifications",
                                                      [this](const platform::FrameTime&) { Update(); });
}

const std::string& NotificationMessageManager::sEnterType() const {
    return GameContext::Current().Get<EntryType>().value;
}

// Starts from "app" and changes to "push" when a response is held, either from this run or from
// the file. Only its presence counts, not which id it was. The result goes to the shared EntryType
// and to the analytics.
void NotificationMessageManager::GetLastNotification() {
    std::string& type = GameContext::Current().Get<EntryType>().value;
    type = "app";
    if (_respondedThisRun || _respondedStored) type = "push";
    _respondedThisRun.reset();
    LogEvent::Instance().Track("").Add("LoginType", type).UserSet();
}

void NotificationMessageManager::OnApplicationPause(bool paused) {
    if (paused) {
        SetAllNotificationMessage();
        return;
    }
    // Checked before the clean-up, because a clear resets this flag. A return with no schedule
    // behind it leaves the entry type alone.
    if (_isSetNotification) GetLastNotification();
    CleanNotification();
}

void NotificationMessageManager::SetAllNotificationMessage() {
    // A clear still waiting for its frame belongs to the previous return: it runs now, before this
    // schedule, so it cannot take the new one down.
    if (_clearPending) RunClear();
    // A second pause without a clear in between adds nothing, so reminders are not queued twice.
    if (_isSetNotification || _cfgs.empty()) return;
    _isSetNotification = true;
    const std::int64_t now = GameContext::Current().Runtime().clock().UnixMillis();
    for (const NotificationCfg& cfg : _cfgs) {
        // Holds pointers into _msgs rather than copies, so texts cached by title() and message()
        // stay with the entries for the next schedule.
        std::vector<NotificationMessageCfg*> group;
        for (NotificationMessageCfg& m : _msgs)
            if (m.groupId == cfg.groupId) group.push_back(&m);
        if (group.empty()) continue;
        // The upper bound is the last index, so a group of three passes 0 and 2. The group is
        // known not to be empty here.
        NotificationMessageCfg& msg = *group[static_cast<std::size_t>(
            GameRandom::Current().Range(0, static_cast<std::int64_t>(group.size()) - 1))];

        // The first rule that applies sets the time: a fixed date, then a delay in minutes, then a
        // minute of the local day.
        std::int64_t due = 0;
        if (!cfg.date.empty()) {
            const std::optional<std::int64_t> fixed = ParseNotificationDate(cfg.date);
            if (!fixed) {
                Warn("entry " + std::to_string(cfg.id) + " has a date that is not one (\"" + cfg.date +
                     "\"); skipped");
                continue;
            }
            // A fixed date already reached is skipped, even for a repeating entry.
            if (*fixed <= now) continue;
            due = *fixed;
        } else if (cfg.delayMin > 0) {
            // Widened before multiplying: 30 minutes give 1,800,000 ms, but 40,000 minutes give
            // 2,400,000,000, which does not fit in 32 bits.
            due = now + std::int64_t{cfg.delayMin} * 60 * 1000;
        } else {
            due = LocalDayMinute(now, cfg.startDayMin);
            // A time already reached today moves to the next day: with startDayMin 540, a pause at
            // 10:00 is past 9:00, so tomorrow's is used. An exact match moves too.
            if (due <= now) due = LocalDayMinute(now, cfg.startDayMin, 1);
        }

        PendingNotification p;
        p.notification.id = cfg.id;
        p.notification.title = msg.title();
        p.notification.body = msg.message();
        p.notification.channel = ChannelId;
        p.notification.largeIcon = msg.getBg().empty() ? "_no" : msg.getBg();
        p.dueUnixMillis = due;
        if (cfg.isRepeat) {
            if (cfg.repeatHour > 0) {
                p.repeatHours = cfg.repeatHour;
            } else {
                // Repeating every 0 hours would fire without end: it is delivered once.
                Warn("entry " + std::to_string(cfg.id) + " repeats every " + std::to_string(cfg.repeatHour) +
                     " hours; it is delivered once");
            }
        }
        _pending.push_back(std::move(p));
    }
    WriteFile();
}

// Resets _isSetNotification as well, so the next pause can schedule again, and writes the emptied
// list so the file agrees with memory.
void NotificationMessageManager::RunClear() {
    _clearPending = false;
    _isSetNotification = false;
    _pending.clear();
    if (_service) _service->CloseAll();
    WriteFile();
}

// The clear goes first so that a reminder withdrawn on return is not shown in the same frame.
void NotificationMessageManager::Update() {
    if (_clearPending) RunClear();
    if (!_pending.empty()) Deliver(GameContext::Current().Runtime().clock().UnixMillis());
    if (_service) _service->Poll();
}

// Shows each due reminder once, then moves it on or removes it. Due at 9:00 and repeating every 2
// hours, seen at 14:30, it shows once and steps through 11:00 and 13:00 to 15:00. Without a
// service the list advances just the same.
void NotificationMessageManager::Deliver(std::int64_t now) {
    bool changed = false;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->dueUnixMillis > now) {
            ++it;
            continue;
        }
        if (_service) _service->Show(it->notification);
        changed = true;
        if (it->repeatHours > 0) {
            // Once, however many periods went by unseen.
            while (it->dueUnixMillis <= now)
                it->dueUnixMillis = AddLocalHours(it->dueUnixMillis, it->repeatHours);
            ++it;
        } else {
            // erase returns the following element, so the loop must not advance the iterator
            // itself.
            it = _pending.erase(it);
        }
    }
    // One write covers the whole pass, and frames in which nothing was due leave the disk alone.
    if (changed) WriteFile();
}

// Keeps the response twice: in memory for this run and in the file for the next start. It is
// written before the window is raised, so it is already saved whatever that callback does.
void NotificationMessageManager::OnPlay(std::int32_t id) {
    _respondedThisRun = id;
    _respondedStored = id;
    WriteFile();
    if (raiseWindow) raiseWindow();
}

// Rewrites the whole file from memory. Does nothing before Start has set the context or when there
// is no data directory.
void NotificationMessageManager::WriteFile() {
    if (!_context) return;
    const std::string& dataDir = _context->Runtime().resources().dataDir();
    if (dataDir.empty()) return;
    json pending = json::array();
    for (const PendingNotification& p : _pending) {
        pending.push_back({{"id", p.notification.id},
                           {"title", p.notification.title},
                           {"body", p.notification.body},
                           {"channel", p.notification.channel},
                           {"badge", p.badge},
                           {"autoCancel", p.autoCancel},
                           {"largeIcon", p.notification.largeIcon},
                           {"due", LocalStamp(p.dueUnixMillis)},
                           {"dueUnixMillis", p.dueUnixMillis},
                           {"repeatHours", p.repeatHours}});
    }
    json file = {{"pending", pending}, {"lastResponded", nullptr}};
    if (_respondedStored) file["lastResponded"] = *_respondedStored;
    // The replace handler swaps invalid UTF-8 in a text for a substitute character; by default
    // dump would throw on it.
    const platform::WriteOutcome outcome = platform::WriteFileUnder(
        dataDir, kFileName, file.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    if (!outcome.ok) Warn("the pending reminders cannot be written: " + outcome.error);
}

// A missing file is normal and passes silently. Parsing runs with exceptions off, so broken text
// comes back as discarded and is only warned about.
void NotificationMessageManager::ReadFile() {
    const std::string path = _context->Runtime().resources().dataDir() + "/" + kFileName;
    const std::optional<std::string> text = platform::fs::ReadText(path);
    if (!text) return;
    const json file = json::parse(*text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        Warn(std::string(kFileName) + " is not understood; it is written anew");
        return;
    }
    const auto it = file.find("lastResponded");
    // WriteFile stores null when there was no response; that is not an integer, so
    // _respondedStored stays empty.
    if (it != file.end() && it->is_number_integer()) _respondedStored = it->get<std::int32_t>();
}

// A null service selects the desktop one. Start runs before the listener is added, so a pause
// cannot reach a manager that has no context or tables yet. The listener keeps a plain pointer to
// the manager, which the context holds.
void InstallNotifications(GameContext& context, std::unique_ptr<platform::INotificationService> service) {
    if (!service) service = platform::CreateDesktopNotificationService();
    NotificationMessageManager& manager = context.Get<NotificationMessageManager>();
    manager.Start(context, std::move(service));
    NotificationMessageManager* m = &manager;
    context.Get<AppLifecycle>().Listen([m](bool paused) { m->OnApplicationPause(paused); });
}

}  // namespace quillo
